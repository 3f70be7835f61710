// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Vartik developers

#pragma once

#include <QString>

#include <string_view>

namespace vartik {

// The core's texts are UTF-8; the window shows them as they are. The window has a
// conversion of its own; the tests read the texts with this one, so that a fault in the
// window's cannot pass by comparing the window with itself.
inline QString ToQString(std::string_view text) {
  return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

}  // namespace vartik
