// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Vartik developers

#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <iostream>
#include <string_view>

#include "core/problem.h"
#include "tests/support/reference.h"

namespace vartik::fuzz {

// libFuzzer keeps the input that made the process abort, so a failed check only has to say what.
[[noreturn]] inline void Fail(std::string_view what) {
  std::cerr << "check failed: " << what << '\n';
  std::abort();
}

inline void Require(bool holds, std::string_view what) {
  if (!holds) {
    Fail(what);
  }
}

// Every dealt problem divides exactly and fits under the largest dividend it was dealt for.
inline void RequireDealable(const TProblem& problem, std::int32_t largestDividend) {
  if (const std::string_view broken = BrokenDealRule(problem, largestDividend); !broken.empty()) {
    Fail(broken);
  }
}

// Calls STEP with the command character and the rest of each non-empty line of the input, for
// the targets whose seeds read as scripts, one command a line.
template <typename Step>
void ForEachLine(const std::uint8_t* data, std::size_t size, Step step) {
  std::string_view rest(reinterpret_cast<const char*>(data), size);
  while (!rest.empty()) {
    const std::size_t end = std::min(rest.find('\n'), rest.size());
    const std::string_view line = rest.substr(0, end);
    rest.remove_prefix(std::min(end + 1, rest.size()));
    if (!line.empty()) {
      step(line.front(), line.substr(1));
    }
  }
}

}  // namespace vartik::fuzz
