#pragma once

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <iostream>
#include <limits>
#include <optional>
#include <string_view>

#include "core/problem.h"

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

// What TextToInt must read, worked out another way than the core does it: a plain loop over
// the characters, the magnitude in 64 bits, the range checked only at the end.
inline std::optional<std::int32_t> ReferenceTextToInt(std::string_view text) {
  std::size_t at = 0;
  while (at < text.size() && text[at] == ' ') {
    ++at;
  }
  bool negative = false;
  if (at < text.size() && (text[at] == '+' || text[at] == '-')) {
    negative = text[at] == '-';
    ++at;
  }
  if (at == text.size()) {
    return std::nullopt;  // nothing, blanks only, or a lone sign
  }
  // One past the largest magnitude there is; any more digits cannot come back into range.
  constexpr std::int64_t kBeyond = std::int64_t{std::numeric_limits<std::int32_t>::max()} + 2;
  std::int64_t magnitude = 0;
  for (; at < text.size(); ++at) {
    const char c = text[at];
    if (c < '0' || c > '9') {
      return std::nullopt;
    }
    magnitude = std::min(magnitude * 10 + (c - '0'), kBeyond);
  }
  const std::int64_t value = negative ? -magnitude : magnitude;
  if (value < std::numeric_limits<std::int32_t>::min() ||
      value > std::numeric_limits<std::int32_t>::max()) {
    return std::nullopt;
  }
  return static_cast<std::int32_t>(value);
}

// Every dealt problem divides exactly and fits under the largest dividend it was dealt for.
inline void RequireDealable(const TProblem& problem, std::int32_t largestDividend) {
  Require(std::int64_t{problem.Divisor} * problem.Quotient == problem.Dividend,
          "dividend = divisor x quotient");
  Require(problem.Divisor >= kSmallestDivisor && problem.Divisor <= kLargestDivisor,
          "divisor 3 to 10");
  Require(problem.Quotient >= kSmallestQuotient, "quotient at least 2");
  Require(problem.Dividend <= largestDividend, "dividend at most the largest dividend");
}

}  // namespace vartik::fuzz
