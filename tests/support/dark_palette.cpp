// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Vartik developers

#include "tests/support/dark_palette.h"

#include <QColor>

namespace vartik {

// Names nine colours through the QPalette constructor, then overrides three roles it was not
// given.
QPalette DarkPalette() {
  // The constructor goes by position: window text, button, light, dark, mid, text, bright text,
  // base, window; swapped colours still compile.
  QPalette dark(QColor(0xfc, 0xfc, 0xfc), QColor(0x29, 0x2c, 0x30), QColor(0x40, 0x44, 0x4a),
                QColor(0x14, 0x16, 0x18), QColor(0x31, 0x36, 0x3b), QColor(0xfc, 0xfc, 0xfc),
                QColor(0xff, 0xff, 0xff), QColor(0x14, 0x16, 0x18), QColor(0x20, 0x23, 0x26));
  dark.setColor(QPalette::ButtonText, QColor(0xfc, 0xfc, 0xfc));
  dark.setColor(QPalette::Highlight, QColor(0x3d, 0xae, 0xe9));
  dark.setColor(QPalette::HighlightedText, QColor(0xfc, 0xfc, 0xfc));
  return dark;
}

}  // namespace vartik
