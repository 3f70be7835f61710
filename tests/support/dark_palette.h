// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Vartik developers

#pragma once

#include <QPalette>

namespace vartik {

// A desktop's dark palette (KDE Plasma's Breeze Dark), under which the window must stay legible.
QPalette DarkPalette();

}  // namespace vartik
