// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Vartik developers

#include "tests/support/reference.h"

#include <algorithm>
#include <limits>

namespace vartik {

// Recomputes number reading, blank entries and the rules of a dealt problem with plain arithmetic,
// each function standing alone and keeping no state. Failures come back as values: no number,
// false, or the text of the broken rule.
std::optional<std::int32_t> ReferenceTextToInt(std::string_view text) {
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
    // The cap at 2147483649 keeps any number of digits from overflowing 64 bits, yet stays out of
    // range under either sign, while 2147483648 still passes with a minus.
    magnitude = std::min(magnitude * 10 + (c - '0'), kBeyond);
  }
  const std::int64_t value = negative ? -magnitude : magnitude;
  if (value < std::numeric_limits<std::int32_t>::min() ||
      value > std::numeric_limits<std::int32_t>::max()) {
    return std::nullopt;
  }
  return static_cast<std::int32_t>(value);
}

bool ReferenceBlank(std::string_view text) {
  // Without the cast, bytes of accented UTF-8 letters would count as blanks where char is signed.
  return !text.empty() && std::all_of(text.begin(), text.end(),
                                      [](char c) { return static_cast<unsigned char>(c) <= ' '; });
}

std::string_view BrokenDealRule(const TProblem& problem, std::int32_t largestDividend) {
  // Widened first, so that a huge quotient cannot overflow the product and match by accident.
  if (std::int64_t{problem.Divisor} * problem.Quotient != problem.Dividend) {
    return "dividend = divisor x quotient";
  }
  if (problem.Divisor < kSmallestDivisor || problem.Divisor > kLargestDivisor) {
    return "divisor 3 to 10";
  }
  if (problem.Quotient < kSmallestQuotient) {
    return "quotient at least 2";
  }
  if (problem.Dividend > largestDividend) {
    return "dividend at most the largest dividend";
  }
  return {};
}

}  // namespace vartik
