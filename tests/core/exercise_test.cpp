// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Vartik developers

#include "core/exercise.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/support/named_rows.h"

namespace vartik {
namespace {

// Tables print and list their rows by name; Google Test finds this by the rows' namespace.
using vartik::PrintTo;  // NOLINT(misc-unused-using-decls)

// Checks the drill's rules on a TExerciseState: reading the largest dividend, dealing a problem,
// judging an answer and writing the score line. Each test builds its own state, makes its calls
// and compares the fields that should and should not have changed. The fixed clock kNoon makes
// every deal repeatable. The last test chains the calls in the order of use, where the entry sets
// the bound, the start sets the expected quotient, and judging feeds the counters that the score
// line prints.
constexpr std::int32_t kEarlier = 77;  // a largest dividend stored before the entry

struct EntryCase {
  const char* name;
  const char* text;
  TEntryVerdict verdict;
  // A text that reads as no number expects kEarlier here. A number is expected even when its
  // verdict refuses it, as with 9 and 1001.
  std::int32_t stored;  // LargestDividend afterwards
};

class EntryCheckTest : public testing::TestWithParam<EntryCase> {};

TEST_P(EntryCheckTest, ClassifiesAndStoresAsTheVerdictSays) {
  TExerciseState state;
  // No row enters 77, and it is not the default 0, so an entry that was kept can be told from one
  // that was stored or cleared.
  state.LargestDividend = kEarlier;
  EXPECT_EQ(CheckLargestDividend(state, GetParam().text), GetParam().verdict);
  EXPECT_EQ(state.LargestDividend, GetParam().stored);
}

// Both limits are inclusive: 10 and 1000 pass, 9 and 1001 do not. 99999999999 is evNotWhole rather
// than evTooLarge, because no 32-bit number can be read from it and so nothing is stored. Empty
// and blank texts need separate verdicts since only the empty one has a message.
INSTANTIATE_TEST_SUITE_P(
    Verdicts, EntryCheckTest,
    testing::Values(
        EntryCase{"Ten", "10", TEntryVerdict::evAccepted, 10},
        EntryCase{"Thousand", "1000", TEntryVerdict::evAccepted, 1000},
        EntryCase{"Fifty", "50", TEntryVerdict::evAccepted, 50},
        EntryCase{"NineStored", "9", TEntryVerdict::evTooSmall, 9},
        EntryCase{"ZeroStored", "0", TEntryVerdict::evTooSmall, 0},
        EntryCase{"NegativeStored", "-5", TEntryVerdict::evTooSmall, -5},
        EntryCase{"ThousandOneStored", "1001", TEntryVerdict::evTooLarge, 1001},
        EntryCase{"LeadingBlank", " 25", TEntryVerdict::evAccepted, 25},
        EntryCase{"TrailingBlankKeepsEarlier", "25 ", TEntryVerdict::evNotWhole, kEarlier},
        EntryCase{"Empty", "", TEntryVerdict::evEmpty, kEarlier},
        EntryCase{"BlanksOnly", "    ", TEntryVerdict::evBlank, kEarlier},
        EntryCase{"ControlCharactersOnly", "\t \x01", TEntryVerdict::evBlank, kEarlier},
        EntryCase{"Letters", "12a", TEntryVerdict::evNotWhole, kEarlier},
        EntryCase{"LonePlus", "+", TEntryVerdict::evNotWhole, kEarlier},
        EntryCase{"LoneMinus", "-", TEntryVerdict::evNotWhole, kEarlier},
        EntryCase{"BeyondThirtyTwoBits", "99999999999", TEntryVerdict::evNotWhole, kEarlier},
        EntryCase{"HexRejected", "$3E8", TEntryVerdict::evNotWhole, kEarlier}),
    testing::PrintToStringParamName());

// Plain tests can share the name EntryCheckTest with the table's fixture because the table's rows
// run under the suite name Verdicts/EntryCheckTest.
TEST(EntryCheckTest, BlanksOnlyLeaveZeroWhenNothingWasStored) {
  TExerciseState state;
  EXPECT_EQ(CheckLargestDividend(state, "  "), TEntryVerdict::evBlank);
  // A start from this state would deal nothing, as 0 is below 6.
  EXPECT_EQ(state.LargestDividend, 0);
}

TEST(EntryCheckTest, EachVerdictHasItsMessage) {
  EXPECT_EQ(MessageFor(TEntryVerdict::evEmpty), MsgWholeNumber);
  EXPECT_EQ(MessageFor(TEntryVerdict::evNotWhole), MsgWholeNumber);
  EXPECT_EQ(MessageFor(TEntryVerdict::evTooSmall), MsgWholeNumber);
  EXPECT_EQ(MessageFor(TEntryVerdict::evTooLarge), MsgTooLarge);
  EXPECT_EQ(MessageFor(TEntryVerdict::evBlank), std::nullopt);
  EXPECT_EQ(MessageFor(TEntryVerdict::evAccepted), std::nullopt);
  // The checks above compare with the constants and would pass whatever these said; the literals
  // pin the wording and the doubled line breaks.
  EXPECT_EQ(MsgWholeNumber, "Zkus napsat celé, nejméně\n\ndvojciferné číslo.");
  EXPECT_EQ(MsgTooLarge, "Moc to nepřeháněj, stačí počítat\n\nmaximálně do tisíce.");
}

// Noon is 12 × 3,600,000 ms. NewProblem reseeds on each call, so the same largest dividend always
// gets the same problem from this clock.
const DayClock kNoon = [] { return MillisecondsOfDay{43'200'000}; };

TEST(ExerciseTest, StartResetsOnlyTheCountersAndExpectsTheDealtQuotient) {
  // Every field that a start could wrongly clear or must clear begins above 0, so either mistake
  // shows.
  TExerciseState state{.LargestDividend = 50,
                       .ExpectedQuotient = 0,
                       .Answer = 13,
                       .ProblemCount = 7,
                       .ErrorCount = 3};
  const auto problem = StartExercise(state, kNoon);
  // ASSERT ends the test here on an empty result, before the lines below dereference it.
  ASSERT_TRUE(problem.has_value());
  // A separate deal with the same bound and reading must match, so the test needs no drawn numbers
  // written into it.
  EXPECT_EQ(*problem, NewProblem(50, kNoon));
  EXPECT_EQ(state.ProblemCount, 0);
  EXPECT_EQ(state.ErrorCount, 0);
  EXPECT_EQ(state.ExpectedQuotient, problem->Quotient);
  EXPECT_EQ(state.Answer, 13);
  EXPECT_EQ(state.LargestDividend, 50);
}

TEST(ExerciseTest, NextProblemKeepsTheCountersAndUsesTheNewLargestDividend) {
  TExerciseState state{.LargestDividend = 8, .ProblemCount = 4, .ErrorCount = 2};
  state.LargestDividend = 6;  // changed mid-exercise; the next problem must follow it
  const auto problem = NextProblem(state, kNoon);
  ASSERT_TRUE(problem.has_value());
  // With 6 only 3 × 2 fits, so the problem is known whatever the seed. With 8 the pair 4 × 2 would
  // fit as well.
  EXPECT_EQ(*problem, (TProblem{6, 3, 2}));
  EXPECT_EQ(state.ExpectedQuotient, 2);
  EXPECT_EQ(state.ProblemCount, 4);
  EXPECT_EQ(state.ErrorCount, 2);
}

// Below 6 there is nothing to deal; drawing would never end. Nothing may change.
TEST(ExerciseTest, NoProblemAndNoChangeWhileTheLargestDividendIsBelowSix) {
  // The default 0, the last value below the limit, and a negative one.
  for (const std::int32_t largest : {0, 5, -3}) {
    // The counters start above 0 so that a reset made before the bound is checked would be
    // noticed.
    const TExerciseState before{.LargestDividend = largest,
                                .ExpectedQuotient = 4,
                                .Answer = 4,
                                .ProblemCount = 3,
                                .ErrorCount = 1};
    TExerciseState state = before;
    // Both calls work on the same state, so the comparisons below catch a change made by either.
    EXPECT_FALSE(StartExercise(state, kNoon).has_value());
    EXPECT_FALSE(NextProblem(state, kNoon).has_value());
    EXPECT_EQ(state.ExpectedQuotient, before.ExpectedQuotient);
    EXPECT_EQ(state.ProblemCount, before.ProblemCount);
    EXPECT_EQ(state.ErrorCount, before.ErrorCount);
  }
}

struct JudgeCase {
  const char* name;
  const char* text;
  TAnswerVerdict verdict;
  std::int32_t problems, errors, answer;  // afterwards, from 2 problems, 1 error, answer 3
};

class JudgeTest : public testing::TestWithParam<JudgeCase> {};

TEST_P(JudgeTest, CountsReadAnswersAndIgnoresUnreadableOnes) {
  // The stored answer 3 differs from the expected 8 and from every answer in the table, so a kept
  // answer cannot pass for a newly read one.
  TExerciseState state{.ExpectedQuotient = 8, .Answer = 3, .ProblemCount = 2, .ErrorCount = 1};
  EXPECT_EQ(JudgeAnswer(state, GetParam().text), GetParam().verdict);
  EXPECT_EQ(state.ProblemCount, GetParam().problems);
  EXPECT_EQ(state.ErrorCount, GetParam().errors);
  EXPECT_EQ(state.Answer, GetParam().answer);
}

// From 2 problems and 1 error, "7" gives 3 and 2 and stores 7, while "8a" leaves 2, 1 and 3. "-8"
// is a readable number, so it counts as an error instead of being ignored.
INSTANTIATE_TEST_SUITE_P(
    Answers, JudgeTest,
    testing::Values(JudgeCase{"Right", "8", TAnswerVerdict::avRight, 3, 1, 8},
                    JudgeCase{"RightWithLeadingBlank", " 8", TAnswerVerdict::avRight, 3, 1, 8},
                    JudgeCase{"Wrong", "7", TAnswerVerdict::avWrong, 3, 2, 7},
                    JudgeCase{"Negative", "-8", TAnswerVerdict::avWrong, 3, 2, -8},
                    JudgeCase{"Empty", "", TAnswerVerdict::avUnreadable, 2, 1, 3},
                    JudgeCase{"Letters", "8a", TAnswerVerdict::avUnreadable, 2, 1, 3},
                    JudgeCase{"TrailingBlank", "8 ", TAnswerVerdict::avUnreadable, 2, 1, 3},
                    JudgeCase{"LoneSign", "-", TAnswerVerdict::avUnreadable, 2, 1, 3}),
    testing::PrintToStringParamName());

// An unreadable answer must not be judged with the last answer that happened to match.
TEST(JudgeTest, UnreadableAnswerIsNotJudgedWithAStaleMatchingAnswer) {
  // Comparing the stored 5 with the expected 5 would give avRight and count a problem.
  TExerciseState state{.ExpectedQuotient = 5, .Answer = 5};
  EXPECT_EQ(JudgeAnswer(state, "x"), TAnswerVerdict::avUnreadable);
  EXPECT_EQ(state.ProblemCount, 0);
}

TEST(ScoreLineTest, GapWidensFromTwoBlanksToThreeOnceJudged) {
  TExerciseState state;
  // The flag alone picks the gap, not the counts. The literal also fixes the blank at the end of
  // the line.
  EXPECT_EQ(ScoreLine(state, false), "Počet příkladů: 0  Počet chyb: 0 ");
  state.ProblemCount = 1;
  state.ErrorCount = 1;
  EXPECT_EQ(ScoreLine(state, true), "Počet příkladů: 1   Počet chyb: 1 ");
  state.ProblemCount = 120;
  state.ErrorCount = 0;
  EXPECT_EQ(ScoreLine(state, true), "Počet příkladů: 120   Počet chyb: 0 ");
}

TEST(ExerciseTest, ARoundFromEntryToSecondStart) {
  TExerciseState state;
  ASSERT_EQ(CheckLargestDividend(state, "50"), TEntryVerdict::evAccepted);
  const auto problem = StartExercise(state, kNoon);
  ASSERT_TRUE(problem.has_value());
  // Judging deals no new problem, so both answers are measured against the same quotient: the
  // first is right, the second is one too high, giving 2 problems and 1 error.
  EXPECT_EQ(JudgeAnswer(state, std::to_string(problem->Quotient)), TAnswerVerdict::avRight);
  EXPECT_EQ(JudgeAnswer(state, std::to_string(problem->Quotient + 1)), TAnswerVerdict::avWrong);
  EXPECT_EQ(ScoreLine(state, true), "Počet příkladů: 2   Počet chyb: 1 ");
  // No new entry is needed: the largest dividend 50 outlives the first run, and only the counters
  // go back to 0.
  ASSERT_TRUE(StartExercise(state, kNoon).has_value());
  EXPECT_EQ(ScoreLine(state, false), "Počet příkladů: 0  Počet chyb: 0 ");
}

}  // namespace
}  // namespace vartik
