// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Vartik developers

#pragma once

class QWidget;

namespace vartik {

// Keeps the frames of a window's fields and buttons whole at fractional desktop scales (125,
// 150, 175 %). A control whose size is not a whole number of the screen's pixels ends inside
// a pixel, and its frame's last row or column is then drawn faint (Fusion) or not at all (the
// Windows style, which rounds the frame and its clip apart). So each field and button takes
// the least size from its layout's up, by at most 3 pixels, that is whole on the screen; its
// place stays the layout's. Follows the window to a screen of another scale, and its screen
// to another scale.
void KeepFramesWhole(QWidget* window);

// The least size from `size` up, by at most 3, that is a whole number of device pixels at
// `ratio`; `size` itself where there is none.
[[nodiscard]] int WholeOnScreen(int size, double ratio);

}  // namespace vartik
