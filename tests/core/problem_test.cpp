// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Vartik developers

#include "core/problem.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <map>
#include <set>
#include <string>
#include <tuple>

#include "tests/support/named_rows.h"
#include "tests/support/reference.h"
#include "tests/support/stepping_clock.h"

namespace vartik {
namespace {

// Tables print and list their rows by name; Google Test finds this by the rows' namespace.
using vartik::PrintTo;  // NOLINT(misc-unused-using-decls)

using Pair = std::tuple<std::int32_t, std::int32_t>;  // divisor, quotient

// Every problem that may be dealt for L, worked out from the rules rather than drawn.
std::set<Pair> DealablePairs(std::int32_t largestDividend) {
  std::set<Pair> pairs;
  for (std::int32_t divisor = 3; divisor <= 10; ++divisor) {
    for (std::int32_t quotient = 2; quotient <= largestDividend / 2; ++quotient) {
      if (divisor * quotient <= largestDividend) {
        pairs.emplace(divisor, quotient);
      }
    }
  }
  return pairs;
}

// The divisor-and-quotient pairs of `rounds` problems dealt for L from a stepping clock.
std::set<Pair> DealtPairs(std::int32_t largestDividend, int rounds) {
  auto clock = SteppingClock();
  std::set<Pair> dealt;
  for (int round = 0; round < rounds; ++round) {
    const auto problem = NewProblem(largestDividend, clock);
    dealt.emplace(problem->Divisor, problem->Quotient);
  }
  return dealt;
}

TEST(NewProblemTest, EveryProblemKeepsTheRulesForEveryLargestDividendUpTo1000) {
  auto clock = SteppingClock();  // one clock throughout, so every problem has its own seed
  for (std::int32_t largest = 6; largest <= 1000; ++largest) {
    for (int round = 0; round < 20; ++round) {
      const auto problem = NewProblem(largest, clock);
      ASSERT_TRUE(problem.has_value()) << "L = " << largest;
      EXPECT_EQ(BrokenDealRule(*problem, largest), "") << "L = " << largest;
    }
  }
}

TEST(NewProblemTest, LargeLargestDividendsDealValidProblemsWithoutOverflow) {
  for (const std::int32_t largest :
       {1001, 9999, 1'000'000, std::numeric_limits<std::int32_t>::max()}) {
    auto clock = SteppingClock();
    for (int round = 0; round < 200; ++round) {
      const auto problem = NewProblem(largest, clock);
      ASSERT_TRUE(problem.has_value()) << "L = " << largest;
      EXPECT_EQ(BrokenDealRule(*problem, largest), "") << "L = " << largest;
    }
  }
}

TEST(NewProblemTest, NoProblemBelowSix) {
  for (const std::int32_t largest :
       {5, 4, 3, 2, 1, 0, -1, -2, -1000, std::numeric_limits<std::int32_t>::min()}) {
    EXPECT_FALSE(NewProblem(largest, SteppingClock()).has_value()) << "L = " << largest;
  }
}

TEST(NewProblemTest, SameClockReadingDealsTheSameProblem) {
  for (const MillisecondsOfDay reading : {0U, 1U, 43'200'000U, kMillisecondsPerDay - 1}) {
    const DayClock fixed = [reading] { return reading; };
    EXPECT_EQ(NewProblem(1000, fixed), NewProblem(1000, fixed));
  }
}

TEST(NewProblemTest, NeighbouringMillisecondsDoNotDealTheSameSequence) {
  // The seed is scrambled: problems dealt a millisecond apart must not repeat each other.
  auto clock = SteppingClock();
  std::set<std::int32_t> dividends;
  for (int round = 0; round < 100; ++round) {
    dividends.insert(NewProblem(1000, clock)->Dividend);
  }
  EXPECT_GT(dividends.size(), 80U);
}

struct ProblemSetCase {
  const char* name;
  std::int32_t largestDividend;
  std::set<Pair> expected;  // empty: as worked out by DealablePairs
};

class ProblemSetTest : public testing::TestWithParam<ProblemSetCase> {};

TEST_P(ProblemSetTest, DealsExactlyTheProblemsThatFit) {
  const auto& param = GetParam();
  const auto expected =
      param.expected.empty() ? DealablePairs(param.largestDividend) : param.expected;
  EXPECT_EQ(DealtPairs(param.largestDividend, 60'000), expected);
}

INSTANTIATE_TEST_SUITE_P(
    SmallAndLarge, ProblemSetTest,
    testing::Values(ProblemSetCase{"Six", 6, {{3, 2}}}, ProblemSetCase{"Seven", 7, {{3, 2}}},
                    ProblemSetCase{"Eight", 8, {{3, 2}, {4, 2}}},
                    ProblemSetCase{"Nine", 9, {{3, 2}, {4, 2}, {3, 3}}},
                    ProblemSetCase{"Ten", 10, {{3, 2}, {4, 2}, {5, 2}, {3, 3}}},
                    ProblemSetCase{"ElevenAsTen", 11, {{3, 2}, {4, 2}, {5, 2}, {3, 3}}},
                    // 1000 itself comes as 1000 : 4, : 5, : 8 and : 10, among all the rest.
                    ProblemSetCase{"Thousand", 1000, {}}),
    testing::PrintToStringParamName());

TEST(NewProblemTest, ThousandIsDealtThroughEachOfItsDivisorsAndNoOther) {
  std::set<Pair> thousands;
  for (const auto& [divisor, quotient] : DealtPairs(1000, 60'000)) {
    if (divisor * quotient == 1000) {
      thousands.emplace(divisor, quotient);
    }
  }
  EXPECT_EQ(thousands, (std::set<Pair>{{4, 250}, {5, 200}, {8, 125}, {10, 100}}));
}

// Rejection must not tilt the odds: every fitting pair is equally likely. The clock is
// fixed, so the statistic is the same on every run and the test cannot flake.
TEST(NewProblemTest, EveryFittingPairIsEquallyLikely) {
  for (const std::int32_t largest : {10, 60}) {
    const auto pairs = DealablePairs(largest);
    constexpr int kDraws = 200'000;
    std::map<Pair, int> counts;
    auto clock = SteppingClock();
    for (int round = 0; round < kDraws; ++round) {
      const auto problem = NewProblem(largest, clock);
      ++counts[{problem->Divisor, problem->Quotient}];
    }
    const double expected = static_cast<double>(kDraws) / static_cast<double>(pairs.size());
    double chiSquare = 0.0;
    for (const auto& pair : pairs) {
      const double difference = counts[pair] - expected;
      chiSquare += difference * difference / expected;
    }
    // The 0.1 % critical values for 3 and 75 degrees of freedom (4 and 76 pairs).
    const double limit = largest == 10 ? 16.27 : 118.7;
    EXPECT_LT(chiSquare, limit) << "L = " << largest << ", pairs " << pairs.size();
  }
}

TEST(ProblemTextTest, WritesDividendDivisorAndSignsWithTheirBlanks) {
  EXPECT_EQ(ProblemText({56, 7, 8}), "56 : 7 = ");
  EXPECT_EQ(ProblemText({6, 3, 2}), "6 : 3 = ");
  EXPECT_EQ(ProblemText({1000, 10, 100}), "1000 : 10 = ");
}

}  // namespace
}  // namespace vartik
