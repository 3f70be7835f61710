// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Vartik developers

#include "core/drill.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/problem.h"
#include "tests/support/named_rows.h"

namespace vartik {
namespace {

using vartik::PrintTo;  // NOLINT(misc-unused-using-decls)

// Every problem comes from the same reading, so with one largest dividend every deal is alike
// and a row can name the problem's text and quotient before it is dealt.
const DayClock kNoon = [] { return MillisecondsOfDay{43'200'000}; };
// Must stay at 6 or more and match the "50" that rows type into the entry. With 50 the divisor is
// 3 to 10 and the quotient runs from 2 to 16, since 3 × 16 = 48 still fits and 3 × 17 = 51 does
// not.
constexpr std::int32_t kLargest = 50;
// Dereferenced unchecked, which holds only because kLargest is at least 6; below that NewProblem
// returns nothing. It must also stay below kNoon, as constants at namespace scope that are set up
// at run time are set up from top to bottom within a file.
const TProblem kProblem = *NewProblem(kLargest, kNoon);

// OkRight and OkWrong answer the problem on show rightly and wrongly.
enum class TEvent { Exit, Pokracuj, Konec, Ok, OkRight, OkWrong, Dalsi, CloseBox, BoxClosed };

// One event as a window raises it; TEXT is the entry's on leaving it, or the answer for "OK".
struct Raised {
  TEvent event;
  // Empty rather than null, because the drill takes its text as a string_view, which cannot be
  // built from a null pointer. A bare Exit therefore leaves an emptied entry and a bare Ok sends
  // an empty answer; the other events ignore this field.
  const char* text = "";
};

// Turns a row's event into the matching call on the drill and passes back the steps it answers.
// OkRight and OkWrong work out their text from the drill's state at that moment, so they suit
// whichever problem is on show.
TSteps Raise(TDrill& drill, const Raised& raised) {
  switch (raised.event) {
    case TEvent::Exit:
      return drill.Edit1Exit(raised.text);
    case TEvent::Pokracuj:
      return drill.Button1Click();
    case TEvent::Konec:
      return drill.Button2Click();
    case TEvent::Ok:
      return drill.Button3Click(raised.text);
    case TEvent::OkRight:
      return drill.Button3Click(std::to_string(drill.State().ExpectedQuotient));
    case TEvent::OkWrong:
      // One more than the quotient is still a whole number, so it is judged wrong and counted;
      // text such as "8a" would be unreadable and count nothing.
      return drill.Button3Click(std::to_string(drill.State().ExpectedQuotient + 1));
    case TEvent::Dalsi:
      return drill.Button4Click();
    case TEvent::CloseBox:
      return drill.FormClose();
    case TEvent::BoxClosed:
      return drill.MessageClosed();
  }
  // Reached only by a value that is none of the enumerators, as every case above returns. With no
  // default label, a compiler can still warn when a new event lacks its case.
  return {};
}

// A step as a row writes it: "show Label4", "caption Label4 '42 : 7 = '".
std::vector<std::string> Written(const TSteps& steps) {
  std::vector<std::string> lines;
  for (const TStep& step : steps) {
    std::string line(StepKindName(step.Kind));
    // An end step concerns no control and merely carries the default Label1, so it is written as
    // plain "end".
    if (step.Kind != TStepKind::skEnd) {
      line += ' ';
      line += ControlName(step.Control);
    }
    // A field's text is quoted even when empty, so clearing the answer reads "text Edit2 ''". For
    // the other kinds an empty text leaves no trace: "show Edit2" has no quotes.
    if (!step.Text.empty() || step.Kind == TStepKind::skText) {
      line += " '" + step.Text + "'";
    }
    lines.push_back(line);
  }
  return lines;
}

// These strings are built from kProblem, so they must stay below it.
const std::string kProblemText = ProblemText(kProblem);
const std::string kRight = std::to_string(kProblem.Quotient);
// Copied into a std::string so that the rows can join it to literals with +.
const std::string kWholeNumber(MsgWholeNumber);
const std::string kTooLarge(MsgTooLarge);

const std::vector<Raised> kEntry{};
// No BoxClosed is needed between the two events, because 50 is accepted silently. The first stores
// the largest dividend and the second deals the problem.
const std::vector<Raised> kAsking{{TEvent::Exit, "50"}, {TEvent::Pokracuj}};
const std::vector<Raised> kRightScreen{{TEvent::Exit, "50"}, {TEvent::Pokracuj}, {TEvent::OkRight}};
// Leaves the counters at one problem and one error, so a row that starts here and does not restart
// expects 1, 1.
const std::vector<Raised> kWrongScreen{{TEvent::Exit, "50"}, {TEvent::Pokracuj}, {TEvent::OkWrong}};

struct DrillCase {
  const char* name;
  std::vector<Raised> before;  // brings the drill to the screen the row starts from
  Raised event;
  // Empty both for a refused event and for one accepted in silence. The rows do not compare
  // LargestDividend, so they cannot tell the two apart; ABoxHoldsBackEverythingUntilItIsClosed
  // does.
  std::vector<std::string> steps;
  TScreen screen;  // afterwards
  // Zero by default, so rows that end with nothing judged, or just after a restart, leave them
  // out.
  std::int32_t problems = 0, errors = 0;
};

// Only the TEST_P below uses this fixture. The plain TEST cases that share its name derive from
// testing::Test, and the table's suites carry their instantiation's prefix, as in
// "Entry/DrillTest", so the two kinds do not clash.
class DrillTest : public testing::TestWithParam<DrillCase> {};

TEST_P(DrillTest, AnswersEachEventWithItsStepsInOrder) {
  TDrill drill(kNoon);
  for (const Raised& raised : GetParam().before) {
    // The steps answered here are dropped and not checked. A row whose setup opens a message must
    // list BoxClosed itself, or the event under test meets an open box; some rows of the Refused
    // table rely on exactly that.
    Raise(drill, raised);
  }
  // Has to come before the checks below, since it raises the event whose effect on the screen and
  // the counters they read.
  EXPECT_EQ(Written(Raise(drill, GetParam().event)), GetParam().steps);
  EXPECT_EQ(drill.Screen(), GetParam().screen);
  EXPECT_EQ(drill.State().ProblemCount, GetParam().problems);
  EXPECT_EQ(drill.State().ErrorCount, GetParam().errors);
}

// The screens' transitions, each handler's steps in its own order.
INSTANTIATE_TEST_SUITE_P(
    Transitions, DrillTest,
    testing::Values(
        DrillCase{
            "EntryPokracujAsks",
            {{TEvent::Exit, "50"}},
            {TEvent::Pokracuj},
            {"caption Label4 '" + kProblemText + "'", "show Label4", "show Edit2", "show Button3",
             "focus Edit2", "select Edit2", "caption Label7 'Počet příkladů: 0  Počet chyb: 0 '"},
            TScreen::scAsking},
        DrillCase{"AskingRightAnswer",
                  kAsking,
                  {TEvent::OkRight},
                  {"hide Button3", "show Button4", "show Label5",
                   "caption Label7 'Počet příkladů: 1   Počet chyb: 0 '"},
                  TScreen::scRight,
                  1,
                  0},
        DrillCase{
            "AskingWrongAnswer",
            kAsking,
            {TEvent::OkWrong},
            {"hide Button3", "show Button4", "show Label6", "hide Edit2", "show Edit3",
             "text Edit3 '" + kRight + "'", "caption Label7 'Počet příkladů: 1   Počet chyb: 1 '"},
            TScreen::scWrong,
            1,
            1},
        DrillCase{"RightDalsiAsksAgain",
                  kRightScreen,
                  {TEvent::Dalsi},
                  {"hide Label5", "hide Label6", "caption Label4 '" + kProblemText + "'",
                   "hide Edit3", "text Edit2 ''", "show Edit2", "focus Edit2", "select Edit2",
                   "show Button3", "hide Button4"},
                  TScreen::scAsking,
                  1,
                  0},
        DrillCase{"WrongDalsiAsksAgainAndKeepsTheScore",
                  kWrongScreen,
                  {TEvent::Dalsi},
                  {"hide Label5", "hide Label6", "caption Label4 '" + kProblemText + "'",
                   "hide Edit3", "text Edit2 ''", "show Edit2", "focus Edit2", "select Edit2",
                   "show Button3", "hide Button4"},
                  TScreen::scAsking,
                  1,
                  1},
        DrillCase{
            "AskingPokracujRestartsKeepingTheAnswer",
            kAsking,
            {TEvent::Pokracuj},
            {"caption Label4 '" + kProblemText + "'", "show Label4", "show Edit2", "show Button3",
             "focus Edit2", "select Edit2", "caption Label7 'Počet příkladů: 0  Počet chyb: 0 '"},
            TScreen::scAsking},
        // Mended: a restart from a verdict leaves a clean Asking screen, where the shared
        // places would otherwise show both their controls.
        DrillCase{"RightPokracujRestartsClean",
                  kRightScreen,
                  {TEvent::Pokracuj},
                  {"hide Label5", "caption Label4 '" + kProblemText + "'", "show Label4",
                   "show Edit2", "show Button3", "focus Edit2", "select Edit2", "hide Button4",
                   "caption Label7 'Počet příkladů: 0  Počet chyb: 0 '"},
                  TScreen::scAsking},
        DrillCase{"WrongPokracujRestartsClean",
                  kWrongScreen,
                  {TEvent::Pokracuj},
                  {"hide Label6", "caption Label4 '" + kProblemText + "'", "hide Edit3",
                   "show Label4", "show Edit2", "show Button3", "focus Edit2", "select Edit2",
                   "hide Button4", "caption Label7 'Počet příkladů: 0  Počet chyb: 0 '"},
                  TScreen::scAsking},
        DrillCase{"KonecEnds", kEntry, {TEvent::Konec}, {"end"}, TScreen::scEnded},
        DrillCase{
            "CloseBoxEnds", kWrongScreen, {TEvent::CloseBox}, {"end"}, TScreen::scEnded, 1, 1},
        // Mended: an unreadable answer counts nothing and asks again.
        DrillCase{"UnreadableAnswerAsksAgain",
                  kAsking,
                  {TEvent::Ok, "8a"},
                  {"focus Edit2", "select Edit2"},
                  TScreen::scAsking},
        DrillCase{"EmptyAnswerAsksAgain",
                  kAsking,
                  {TEvent::Ok},
                  {"focus Edit2", "select Edit2"},
                  TScreen::scAsking}),
    testing::PrintToStringParamName());

// Leaving the entry: a message for what cannot be a largest dividend, silence otherwise.
// Every message is the last step of its batch and is about the entry.
INSTANTIATE_TEST_SUITE_P(
    Entry, DrillTest,
    testing::Values(
        DrillCase{"Five",
                  kEntry,
                  {TEvent::Exit, "5"},
                  {"message Edit1 '" + kWholeNumber + "'"},
                  TScreen::scEntry},
        DrillCase{"Nine",
                  kEntry,
                  {TEvent::Exit, "9"},
                  {"message Edit1 '" + kWholeNumber + "'"},
                  TScreen::scEntry},
        DrillCase{"Emptied",
                  kEntry,
                  {TEvent::Exit},
                  {"message Edit1 '" + kWholeNumber + "'"},
                  TScreen::scEntry},
        DrillCase{"Letters",
                  kEntry,
                  {TEvent::Exit, "12a"},
                  {"message Edit1 '" + kWholeNumber + "'"},
                  TScreen::scEntry},
        DrillCase{"TooLarge",
                  kEntry,
                  {TEvent::Exit, "1001"},
                  {"message Edit1 '" + kTooLarge + "'"},
                  TScreen::scEntry},
        DrillCase{"BlanksOnlyAreSilent", kEntry, {TEvent::Exit, "   "}, {}, TScreen::scEntry},
        DrillCase{"AcceptedIsSilent", kEntry, {TEvent::Exit, "1000"}, {}, TScreen::scEntry},
        DrillCase{"ClosingTheBoxFocusesTheEntry",
                  {{TEvent::Exit, "5"}},
                  {TEvent::BoxClosed},
                  {"focus Edit1", "select Edit1"},
                  TScreen::scEntry},
        DrillCase{"ARejectedEntryMidDrillLeavesTheScreen",
                  kWrongScreen,
                  {TEvent::Exit, "1001"},
                  {"message Edit1 '" + kTooLarge + "'"},
                  TScreen::scWrong,
                  1,
                  1}),
    testing::PrintToStringParamName());

// Mended: below 6 there is no problem to deal. "Pokračuj" and "Další příklad" then say what
// the entry check says of a number too small, and deal nothing.
INSTANTIATE_TEST_SUITE_P(
    BelowSix, DrillTest,
    testing::Values(DrillCase{"PokracujWithNothingStored",
                              kEntry,
                              {TEvent::Pokracuj},
                              {"message Edit1 '" + kWholeNumber + "'"},
                              TScreen::scEntry},
                    DrillCase{"PokracujWithFiveLeftBehindBlanks",
                              {{TEvent::Exit, "5"}, {TEvent::BoxClosed}, {TEvent::Exit, "  "}},
                              {TEvent::Pokracuj},
                              {"message Edit1 '" + kWholeNumber + "'"},
                              TScreen::scEntry},
                    DrillCase{"DalsiWithFiveLeftBehindBlanks",
                              {{TEvent::Exit, "50"},
                               {TEvent::Pokracuj},
                               {TEvent::OkWrong},
                               {TEvent::Exit, "5"},
                               {TEvent::BoxClosed},
                               {TEvent::Exit, " "}},
                              {TEvent::Dalsi},
                              {"message Edit1 '" + kWholeNumber + "'"},
                              TScreen::scWrong,
                              1,
                              1}),
    testing::PrintToStringParamName());

// What a window could not raise on the screen on show changes nothing.
INSTANTIATE_TEST_SUITE_P(
    Refused, DrillTest,
    testing::Values(
        DrillCase{"PokracujWhileABoxIsOpen",
                  {{TEvent::Exit, "50"}, {TEvent::Exit, "5"}},
                  {TEvent::Pokracuj},
                  {},
                  TScreen::scEntry},
        DrillCase{"KonecWhileABoxIsOpen", {{TEvent::Exit}}, {TEvent::Konec}, {}, TScreen::scEntry},
        DrillCase{"ASecondExitWhileABoxIsOpen",
                  {{TEvent::Exit}},
                  {TEvent::Exit, "7"},
                  {},
                  TScreen::scEntry},
        DrillCase{"BoxClosedWithNoBox", kAsking, {TEvent::BoxClosed}, {}, TScreen::scAsking},
        DrillCase{"OkFromEntry", {{TEvent::Exit, "50"}}, {TEvent::Ok, "5"}, {}, TScreen::scEntry},
        DrillCase{"OkOnAVerdict", kRightScreen, {TEvent::OkRight}, {}, TScreen::scRight, 1, 0},
        DrillCase{"DalsiWhileAsking", kAsking, {TEvent::Dalsi}, {}, TScreen::scAsking},
        DrillCase{"AnythingAfterTheEnd",
                  {{TEvent::Exit, "50"}, {TEvent::Konec}},
                  {TEvent::Pokracuj},
                  {},
                  TScreen::scEnded},
        DrillCase{
            "CloseBoxAfterTheEnd", {{TEvent::Konec}}, {TEvent::CloseBox}, {}, TScreen::scEnded}),
    testing::PrintToStringParamName());

// Follows one box from opening to closing, including what the rows do not look at: the stored
// dividend and the open flag.
TEST(DrillTest, ABoxHoldsBackEverythingUntilItIsClosed) {
  TDrill drill(kNoon);
  // An ASSERT, because without the one message step there is no box and the rest of the test would
  // mean nothing.
  ASSERT_EQ(drill.Edit1Exit("12a").size(), 1U);
  EXPECT_TRUE(drill.MessageOpen());
  EXPECT_TRUE(drill.Edit1Exit("50").empty());
  EXPECT_EQ(drill.State().LargestDividend, 0);  // the refused exit stored nothing
  // Two steps, the focus and then the selection, both on Edit1.
  EXPECT_EQ(drill.MessageClosed().size(), 2U);
  EXPECT_FALSE(drill.MessageOpen());
  EXPECT_TRUE(drill.MessageClosed().empty());  // told once
  // Accepted this time, yet just as empty as the refused exit above. Only the stored 50 on the
  // next line shows the difference.
  EXPECT_TRUE(drill.Edit1Exit("50").empty());
  EXPECT_EQ(drill.State().LargestDividend, 50);
}

// The close box is the exception to the refusals while a box is open; "Konec" in the same state is
// refused, as the row KonecWhileABoxIsOpen shows.
TEST(DrillTest, TheCloseBoxEndsEvenWhileABoxIsOpen) {
  TDrill drill(kNoon);
  // An empty entry is rejected with a message, which opens the box this test needs.
  drill.Edit1Exit("");
  EXPECT_EQ(Written(drill.FormClose()), std::vector<std::string>{"end"});
  EXPECT_FALSE(drill.MessageOpen());
  // The focus steps that were waiting for the box to close must not come out once the drill has
  // ended.
  EXPECT_TRUE(drill.MessageClosed().empty());
}

// Changes the entry while a verdict is on show, then checks that the next deal uses the new limit.
TEST(DrillTest, ANewLargestDividendTakesEffectAtTheNextProblem) {
  TDrill drill(kNoon);
  drill.Edit1Exit("1000");
  drill.Button1Click();
  // Wrong for every problem, since quotients start at 2. Some verdict is needed here, because
  // "Další příklad" is refused while a problem is being asked.
  drill.Button3Click("0");
  // 10 is the least accepted value, so no box opens and the next click is not refused.
  drill.Edit1Exit("10");
  const TSteps steps = drill.Button4Click();
  // Index 2 is the caption of Label4, after the two hide steps for Label5 and Label6. at() throws
  // on a shorter batch, so a refused click fails the test instead of reading past the end. The
  // expected text comes from the same fixed clock reading and so from the same seed.
  EXPECT_EQ(steps.at(2).Text, ProblemText(*NewProblem(10, kNoon)));
  EXPECT_EQ(drill.State().ExpectedQuotient, NewProblem(10, kNoon)->Quotient);
}

// Samples both enums, including the first and last entry of each, where a name table out of step
// with its enum would show. Written() builds its lines from these names, so a failure here would
// also upset the rows above.
TEST(DrillTest, NamesAreTheFormsAndTheKindsOwn) {
  EXPECT_EQ(ControlName(TControl::Label1), "Label1");
  EXPECT_EQ(ControlName(TControl::Edit1), "Edit1");
  EXPECT_EQ(ControlName(TControl::Button2), "Button2");
  EXPECT_EQ(ControlName(TControl::Edit3), "Edit3");
  EXPECT_EQ(StepKindName(TStepKind::skShow), "show");
  EXPECT_EQ(StepKindName(TStepKind::skEnd), "end");
}

}  // namespace
}  // namespace vartik
