// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Vartik developers

#pragma once

#include <initializer_list>

class QWidget;

namespace vartik {

// While the window's palette is dark, keeps the light system colours the layout was drawn for
// behind the given controls, whose text colours the layout fixes: navy or blue on a
// near-black field cannot be read. Follows the desktop's palette as it changes; under a light
// palette the controls are left as they are.
void KeepFixedColoursLegible(QWidget* window, std::initializer_list<QWidget*> controls);

}  // namespace vartik
