// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Vartik developers

#pragma once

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

}  // namespace vartik::fuzz
