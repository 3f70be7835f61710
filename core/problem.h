// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Vartik developers

#pragma once

#include <cstdint>
#include <optional>
#include <random>
#include <string>

#include "core/day_clock.h"

namespace vartik {

// One dealt problem. Dividend = Divisor × Quotient, so the expected answer is exact.
struct TProblem {
  std::int32_t Dividend = 0;
  std::int32_t Divisor = 0;
  std::int32_t Quotient = 0;

  friend bool operator==(const TProblem&, const TProblem&) = default;
};

inline constexpr std::int32_t kSmallestDivisor = 3;
inline constexpr std::int32_t kLargestDivisor = 10;
inline constexpr std::int32_t kSmallestQuotient = 2;
// 6 : 3 is the smallest problem there is; below it no pair passes and drawing would never end.
inline constexpr std::int32_t kSmallestDealableDividend = kSmallestDivisor * kSmallestQuotient;

// A uniform source that is reseeded before every problem.
class TRandomSource {
 public:
  explicit TRandomSource(MillisecondsOfDay seed);

  // Uniform r with 0 <= r < n; n >= 1.
  std::int32_t Draw(std::int32_t n);

 private:
  std::minstd_rand engine_;
};

struct TDraw {
  TProblem Problem;
  int Attempts = 0;  // divisor-and-quotient pairs drawn until one fitted
};

// Draws pairs until one fits under largestDividend. Requires largestDividend >= 6.
TDraw DrawProblem(std::int32_t largestDividend, TRandomSource& source);

// Reseeds from the clock and deals one problem, or nothing when largestDividend < 6.
std::optional<TProblem> NewProblem(std::int32_t largestDividend,
                                   const DayClock& clock = UtcMillisecondsOfDay);

// "56 : 7 = ", with the blank after the equals sign.
std::string ProblemText(const TProblem& problem);

}  // namespace vartik
