// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Vartik developers

// Timings of the exercise core: dealing a problem, reading a number, checking the entry.

#include <benchmark/benchmark.h>

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "core/conversion.h"
#include "core/day_clock.h"
#include "core/exercise.h"
#include "core/problem.h"
#include "tests/support/stepping_clock.h"

namespace vartik {
namespace {

// 10 and 11 are the worst cases (one pair in eight fits); 9999 is past what the entry allows.
constexpr std::array<std::int32_t, 5> kLargestDividends{10, 11, 50, 1000, 9999};

DayClock RealClock() { return UtcMillisecondsOfDay; }

using ClockMaker = DayClock (*)();

void DealProblems(benchmark::State& state, ClockMaker makeClock) {
  const auto largestDividend = static_cast<std::int32_t>(state.range(0));
  const DayClock clock = makeClock();
  for (auto _ : state) {
    benchmark::DoNotOptimize(NewProblem(largestDividend, clock));
  }
  // NewProblem does not tell how many pairs it drew, so the same number of problems is dealt
  // again outside the timing, through the two steps it is made of, from a fresh clock of the
  // same kind. For the stepping clock these are the very seeds that were timed. With the real
  // clock one reading seeds thousands of calls, and more calls fit into a millisecond whose
  // seed needs few draws, so its mean leans low; the stepping clock's is the per-problem mean.
  const DayClock countingClock = makeClock();
  std::int64_t attempts = 0;
  for (benchmark::IterationCount i = 0; i < state.iterations(); ++i) {
    TRandomSource source(countingClock());
    attempts += DrawProblem(largestDividend, source).Attempts;
  }
  state.counters["attempts"] =
      benchmark::Counter(static_cast<double>(attempts), benchmark::Counter::kAvgIterations);
}

struct TTextCase {
  std::string_view Name;
  std::string_view Text;
};

// What a learner typically types into the answer field, the awkward ones included.
constexpr std::array<TTextCase, 5> kAnswerTexts{{
    {"'7'", "7"},
    {"' 250'", " 250"},
    {"'1000'", "1000"},
    {"'12a'", "12a"},
    {"'-2147483648'", "-2147483648"},
}};

// One entry for each way the largest-dividend field is judged.
constexpr std::array<TTextCase, 6> kEntryTexts{{
    {"accepted", "100"},
    {"empty", ""},
    {"blank", "   "},
    {"not_whole", "12a"},
    {"too_small", "5"},
    {"too_large", "5000"},
}};

void ReadNumber(benchmark::State& state, std::string_view text) {
  for (auto _ : state) {
    benchmark::DoNotOptimize(text);
    benchmark::DoNotOptimize(TextToInt(text));
  }
}

void CheckEntry(benchmark::State& state, std::string_view text) {
  TExerciseState exercise;
  for (auto _ : state) {
    benchmark::DoNotOptimize(text);
    benchmark::DoNotOptimize(CheckLargestDividend(exercise, text));
    benchmark::ClobberMemory();
  }
}

void RegisterAll() {
  for (const auto& [name, makeClock] :
       {std::pair{"real_clock", &RealClock}, std::pair{"stepping_clock", &SteppingClock}}) {
    auto* bench = benchmark::RegisterBenchmark(("NewProblem/" + std::string(name)).c_str(),
                                               DealProblems, makeClock);
    for (const std::int32_t largestDividend : kLargestDividends) {
      bench->Arg(largestDividend);
    }
  }
  for (const auto& [name, text] : kAnswerTexts) {
    benchmark::RegisterBenchmark(("TextToInt/" + std::string(name)).c_str(), ReadNumber, text);
  }
  for (const auto& [name, text] : kEntryTexts) {
    benchmark::RegisterBenchmark(("CheckLargestDividend/" + std::string(name)).c_str(), CheckEntry,
                                 text);
  }
}

}  // namespace
}  // namespace vartik

int main(int argc, char** argv) {
  vartik::RegisterAll();
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
    return 1;
  }
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
