// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Vartik developers

#pragma once

namespace vartik {

// Starts handing the page what a screen reader needs of the windows (accessible_page.cpp): the
// web host calls it once the application exists, before the first window.
void StartAccessiblePage();

}  // namespace vartik
