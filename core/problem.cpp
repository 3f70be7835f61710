// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Vartik developers

#include "core/problem.h"

#include <cstdint>

namespace vartik {

namespace {

// Neighbouring milliseconds make neighbouring seeds; seed_seq scrambles them so that two
// problems dealt a moment apart are not alike.
std::minstd_rand SeededEngine(MillisecondsOfDay seed) {
  std::seed_seq sequence{seed};
  return std::minstd_rand(sequence);
}

// 1 and 2 are drawn again, so the divisor is 3 to 10.
std::int32_t DrawDivisor(TRandomSource& source) {
  std::int32_t divisor = 0;
  do {
    divisor = source.Draw(kLargestDivisor) + 1;
  } while (divisor < kSmallestDivisor);
  return divisor;
}

// The bound is L div 2 for every divisor; quotients too large for the divisor drawn
// are rejected later together with it.
std::int32_t DrawQuotient(TRandomSource& source, std::int32_t largestDividend) {
  std::int32_t quotient = 0;
  do {
    quotient = source.Draw(largestDividend / 2) + 1;
  } while (quotient < kSmallestQuotient);
  return quotient;
}

}  // namespace

TRandomSource::TRandomSource(MillisecondsOfDay seed) : engine_(SeededEngine(seed)) {}

std::int32_t TRandomSource::Draw(std::int32_t n) {
  return std::uniform_int_distribution<std::int32_t>(0, n - 1)(engine_);
}

TDraw DrawProblem(std::int32_t largestDividend, TRandomSource& source) {
  for (int attempts = 1;; ++attempts) {
    const std::int32_t divisor = DrawDivisor(source);
    const std::int32_t quotient = DrawQuotient(source, largestDividend);
    // In 64 bits, since 10 × (L div 2) passes the 32-bit limit for large L.
    const std::int64_t dividend = std::int64_t{divisor} * quotient;
    if (dividend <= largestDividend) {
      return {TProblem{static_cast<std::int32_t>(dividend), divisor, quotient}, attempts};
    }
  }
}

std::optional<TProblem> NewProblem(std::int32_t largestDividend, const DayClock& clock) {
  if (largestDividend < kSmallestDealableDividend) {
    return std::nullopt;
  }
  TRandomSource source(clock());
  return DrawProblem(largestDividend, source).Problem;
}

std::string ProblemText(const TProblem& problem) {
  return std::to_string(problem.Dividend) + " : " + std::to_string(problem.Divisor) + " = ";
}

}  // namespace vartik
