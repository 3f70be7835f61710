// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Vartik developers

// Drives one exercise from a fresh state through a script of steps and checks, after each,
// that the state changed only as the step allows.
//
// The input is read as lines, one step each, so that seeds read as what a learner did:
//   L<text>   the largest-dividend field holds <text> and is checked
//   A<text>   <text> is given as the answer
//   R<text>   <text> followed by the right answer is given as the answer
//   S<bytes>  start, the clock reading made from <bytes>
//   N<bytes>  next problem, the same way
// Lines starting otherwise are skipped. Texts therefore never hold a line break.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <tuple>

#include "core/exercise.h"
#include "fuzz_support.h"

namespace {

using vartik::ReferenceBlank;
using vartik::ReferenceTextToInt;
using vartik::TAnswerVerdict;
using vartik::TEntryVerdict;
using vartik::TExerciseState;
using vartik::fuzz::Require;

auto Fields(const TExerciseState& state) {
  return std::tie(state.LargestDividend, state.ExpectedQuotient, state.Answer, state.ProblemCount,
                  state.ErrorCount);
}

bool Same(const TExerciseState& a, const TExerciseState& b) { return Fields(a) == Fields(b); }

void CheckEntry(TExerciseState& state, std::string_view text) {
  const TExerciseState before = state;
  const TEntryVerdict verdict = CheckLargestDividend(state, text);
  const auto number = ReferenceTextToInt(text);
  const bool stores = verdict == TEntryVerdict::evTooSmall ||
                      verdict == TEntryVerdict::evTooLarge || verdict == TEntryVerdict::evAccepted;
  Require(stores == number.has_value(), "the entry is stored exactly when it is a number");
  TExerciseState expected = before;
  if (number) {
    expected.LargestDividend = *number;
    const bool inRange =
        *number >= vartik::kLeastLargestDividend && *number <= vartik::kMostLargestDividend;
    Require((verdict == TEntryVerdict::evAccepted) == inRange, "accepted exactly 10 to 1000");
    Require((verdict == TEntryVerdict::evTooSmall) == (*number < vartik::kLeastLargestDividend),
            "too small exactly below 10");
  } else {
    Require((verdict == TEntryVerdict::evEmpty) == text.empty(), "empty exactly for no text");
    Require((verdict == TEntryVerdict::evBlank) == ReferenceBlank(text),
            "blank exactly for blanks and control characters");
  }
  Require(Same(state, expected), "the entry check changes the largest dividend only");
}

void CheckAnswer(TExerciseState& state, std::string_view text) {
  const TExerciseState before = state;
  const TAnswerVerdict verdict = JudgeAnswer(state, text);
  const auto number = ReferenceTextToInt(text);
  TExerciseState expected = before;
  if (!number) {
    Require(verdict == TAnswerVerdict::avUnreadable, "unreadable exactly when not a number");
  } else {
    const bool right = *number == before.ExpectedQuotient;
    Require(verdict == (right ? TAnswerVerdict::avRight : TAnswerVerdict::avWrong),
            "right exactly for the expected quotient");
    expected.Answer = *number;
    ++expected.ProblemCount;
    expected.ErrorCount += right ? 0 : 1;
  }
  Require(Same(state, expected), "judging counts a read answer once and nothing else");
}

void CheckDeal(TExerciseState& state, std::string_view readingBytes, bool start) {
  std::uint32_t reading = 0;
  for (const char c : readingBytes) {
    reading = (reading << 8U) | static_cast<unsigned char>(c);
  }
  const vartik::DayClock clock = [reading] { return reading; };
  const TExerciseState before = state;
  const auto problem = start ? StartExercise(state, clock) : NextProblem(state, clock);
  TExerciseState expected = before;
  if (before.LargestDividend < vartik::kSmallestDealableDividend) {
    Require(!problem.has_value(), "no problem below 6");
  } else {
    Require(problem.has_value(), "a problem from 6 up");
    vartik::fuzz::RequireDealable(*problem, before.LargestDividend);
    Require(problem == vartik::NewProblem(before.LargestDividend, clock),
            "the problem NewProblem deals for the same reading");
    expected.ExpectedQuotient = problem->Quotient;
    if (start) {
      expected.ProblemCount = 0;
      expected.ErrorCount = 0;
    }
  }
  Require(Same(state, expected), "dealing sets the expected quotient, a start the counters");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  TExerciseState state;
  vartik::fuzz::ForEachLine(data, size, [&state](char command, std::string_view argument) {
    switch (command) {
      case 'L':
        CheckEntry(state, argument);
        break;
      case 'A':
        CheckAnswer(state, argument);
        break;
      case 'R':
        CheckAnswer(state, std::string(argument) + std::to_string(state.ExpectedQuotient));
        break;
      case 'S':
      case 'N':
        CheckDeal(state, argument, command == 'S');
        break;
      default:
        break;
    }
    Require(state.ErrorCount >= 0 && state.ErrorCount <= state.ProblemCount,
            "0 <= errors <= problems");
  });
  return 0;
}
