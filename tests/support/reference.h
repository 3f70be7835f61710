// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Vartik developers

#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "core/problem.h"

// The drill's rules worked out another way than the core does it, for the checks that run
// the core on inputs nobody listed: the fuzzers and the random walk through the window.
namespace vartik {

// What TextToInt must read: a plain loop over the characters, the magnitude in 64 bits, the
// range checked only at the end.
std::optional<std::int32_t> ReferenceTextToInt(std::string_view text);

// Whether the text holds nothing but blanks and control characters (and holds something):
// such an entry is let go without a message.
bool ReferenceBlank(std::string_view text);

// The first rule a dealt problem breaks for the largest dividend it was dealt for, or an
// empty view when it keeps them all.
std::string_view BrokenDealRule(const TProblem& problem, std::int32_t largestDividend);

}  // namespace vartik
