// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Vartik developers

#include "core/exercise.h"

#include <algorithm>

#include "core/conversion.h"

namespace vartik {

namespace {

// The cast matters where char is signed: the bytes of a UTF-8 letter such as "č" would be negative
// there and pass as blanks.
bool IsBlankOrControl(char c) { return static_cast<unsigned char>(c) <= ' '; }

// True for an empty text as well, so CheckLargestDividend has to test for that first to tell
// evEmpty from evBlank.
bool IsBlankOrControlOnly(std::string_view text) {
  return std::all_of(text.begin(), text.end(), IsBlankOrControl);
}

// Both limits themselves are accepted.
TEntryVerdict RangeVerdict(std::int32_t largestDividend) {
  if (largestDividend < kLeastLargestDividend) {
    return TEntryVerdict::evTooSmall;
  }
  if (largestDividend > kMostLargestDividend) {
    return TEntryVerdict::evTooLarge;
  }
  return TEntryVerdict::evAccepted;
}

// When no problem comes back, ExpectedQuotient keeps its former value.
std::optional<TProblem> DealProblem(TExerciseState& state, const DayClock& clock) {
  auto problem = NewProblem(state.LargestDividend, clock);
  if (problem) {
    state.ExpectedQuotient = problem->Quotient;
  }
  return problem;
}

}  // namespace

// A blank entry gets no message, just like an accepted one, so a missing message does not mean
// that a number was stored.
std::optional<std::string_view> MessageFor(TEntryVerdict verdict) {
  switch (verdict) {
    case TEntryVerdict::evEmpty:
    case TEntryVerdict::evNotWhole:
    case TEntryVerdict::evTooSmall:
      return MsgWholeNumber;
    case TEntryVerdict::evTooLarge:
      return MsgTooLarge;
    case TEntryVerdict::evBlank:
    case TEntryVerdict::evAccepted:
      break;
  }
  return std::nullopt;
}

TEntryVerdict CheckLargestDividend(TExerciseState& state, std::string_view text) {
  if (text.empty()) {
    return TEntryVerdict::evEmpty;
  }
  if (IsBlankOrControlOnly(text)) {
    return TEntryVerdict::evBlank;
  }
  // The text itself is converted, not a trimmed copy, so a trailing blank is not a number.
  const auto number = TextToInt(text);
  if (!number) {
    return TEntryVerdict::evNotWhole;
  }
  // Stored before the range test: a number out of range is kept too.
  state.LargestDividend = *number;
  return RangeVerdict(*number);
}

// The test comes before the resets, so a refused start leaves the score as it was. It is needed
// because CheckLargestDividend also stores numbers it judges too small.
std::optional<TProblem> StartExercise(TExerciseState& state, const DayClock& clock) {
  if (state.LargestDividend < kSmallestDealableDividend) {
    return std::nullopt;
  }
  state.ProblemCount = 0;
  state.ErrorCount = 0;
  return DealProblem(state, clock);
}

std::optional<TProblem> NextProblem(TExerciseState& state, const DayClock& clock) {
  return DealProblem(state, clock);
}

// Unreadable text changes nothing in the state. With 7 expected, "8" raises both counts, "7" only
// ProblemCount, and "7 " neither.
TAnswerVerdict JudgeAnswer(TExerciseState& state, std::string_view text) {
  const auto answer = TextToInt(text);
  if (!answer) {
    return TAnswerVerdict::avUnreadable;
  }
  state.Answer = *answer;
  const bool right = state.Answer == state.ExpectedQuotient;
  if (!right) {
    ++state.ErrorCount;
  }
  ++state.ProblemCount;
  return right ? TAnswerVerdict::avRight : TAnswerVerdict::avWrong;
}

// After judging, three blanks part the counts instead of two: 3 problems with 1 error give "Počet
// příkladů: 3   Počet chyb: 1 ".
std::string ScoreLine(const TExerciseState& state, bool afterJudging) {
  const std::string_view separator = afterJudging ? "   Počet chyb: " : "  Počet chyb: ";
  return "Počet příkladů: " + std::to_string(state.ProblemCount) + std::string(separator) +
         std::to_string(state.ErrorCount) + " ";
}

}  // namespace vartik
