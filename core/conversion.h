// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Vartik developers

#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace vartik {

// Reads a whole number: optional blanks at the start, an optional "+" or "-", then decimal
// digits to the very end, within 32 bits. Anything else, a trailing blank and hexadecimal
// included, gives nothing.
std::optional<std::int32_t> TextToInt(std::string_view text);

}  // namespace vartik
