// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Vartik developers

#include "core/drill.h"

#include <array>
#include <string>
#include <utility>

#include "core/problem.h"

namespace vartik {

namespace {

TStep Show(TControl control) { return {TStepKind::skShow, control, {}}; }
TStep Hide(TControl control) { return {TStepKind::skHide, control, {}}; }
TStep Caption(TControl control, std::string text) {
  return {TStepKind::skCaption, control, std::move(text)};
}
TStep Text(TControl control, std::string text) {
  return {TStepKind::skText, control, std::move(text)};
}
// An edit field that takes the focus from the program has its whole text selected.
void FocusField(TSteps& steps, TControl field) {
  steps.push_back({TStepKind::skFocus, field, {}});
  steps.push_back({TStepKind::skSelect, field, {}});
}

bool ShowsVerdict(TScreen screen) {
  return screen == TScreen::scRight || screen == TScreen::scWrong;
}

}  // namespace

TDrill::TDrill(DayClock clock) : clock_(std::move(clock)) {}

TSteps TDrill::RejectLargestDividend(std::string_view message) {
  messageOpen_ = true;
  afterMessage_.clear();
  FocusField(afterMessage_, TControl::Edit1);
  return {{TStepKind::skMessage, TControl::Edit1, std::string(message)}};
}

TSteps TDrill::Edit1Exit(std::string_view text) {
  if (Refused()) {
    return {};
  }
  if (const auto message = MessageFor(CheckLargestDividend(state_, text))) {
    return RejectLargestDividend(*message);
  }
  return {};
}

TSteps TDrill::Button1Click() {
  if (Refused()) {
    return {};
  }
  const auto problem = StartExercise(state_, clock_);
  if (!problem) {  // the largest dividend stored is too small to deal from
    return RejectLargestDividend(MsgWholeNumber);
  }
  // A new exercise always starts by asking, whatever the last one showed: the verdict, the
  // right result and "Další příklad" go, so that no shared place shows both its controls.
  // The answer field keeps its text, selected, so that typing replaces it.
  TSteps steps;
  if (screen_ == TScreen::scRight) {
    steps.push_back(Hide(TControl::Label5));
  } else if (screen_ == TScreen::scWrong) {
    steps.push_back(Hide(TControl::Label6));
  }
  steps.push_back(Caption(TControl::Label4, ProblemText(*problem)));
  if (screen_ == TScreen::scWrong) {
    steps.push_back(Hide(TControl::Edit3));
  }
  steps.push_back(Show(TControl::Label4));
  steps.push_back(Show(TControl::Edit2));
  steps.push_back(Show(TControl::Button3));
  FocusField(steps, TControl::Edit2);
  if (ShowsVerdict(screen_)) {
    steps.push_back(Hide(TControl::Button4));
  }
  steps.push_back(Caption(TControl::Label7, ScoreLine(state_, false)));
  screen_ = TScreen::scAsking;
  return steps;
}

TSteps TDrill::Button2Click() { return Refused() ? TSteps{} : End(); }

TSteps TDrill::FormClose() {
  // The platform closes the window whether a box is open or not.
  if (screen_ == TScreen::scEnded) {
    return {};
  }
  messageOpen_ = false;
  afterMessage_.clear();
  return End();
}

TSteps TDrill::End() {
  screen_ = TScreen::scEnded;
  return {{TStepKind::skEnd, {}, {}}};
}

TSteps TDrill::Button3Click(std::string_view answer) {
  if (Refused() || screen_ != TScreen::scAsking) {
    return {};
  }
  const TAnswerVerdict verdict = JudgeAnswer(state_, answer);
  TSteps steps;
  if (verdict == TAnswerVerdict::avUnreadable) {  // no answer: nothing is counted
    FocusField(steps, TControl::Edit2);
    return steps;
  }
  steps.push_back(Hide(TControl::Button3));
  steps.push_back(Show(TControl::Button4));
  if (verdict == TAnswerVerdict::avRight) {
    steps.push_back(Show(TControl::Label5));
    screen_ = TScreen::scRight;
  } else {
    // The right result stands where the answer was.
    steps.push_back(Show(TControl::Label6));
    steps.push_back(Hide(TControl::Edit2));
    steps.push_back(Show(TControl::Edit3));
    steps.push_back(Text(TControl::Edit3, std::to_string(state_.ExpectedQuotient)));
    screen_ = TScreen::scWrong;
  }
  steps.push_back(Caption(TControl::Label7, ScoreLine(state_, true)));
  return steps;
}

TSteps TDrill::Button4Click() {
  if (Refused() || !ShowsVerdict(screen_)) {
    return {};
  }
  const auto problem = NextProblem(state_, clock_);
  if (!problem) {  // the largest dividend stored is too small to deal from
    return RejectLargestDividend(MsgWholeNumber);
  }
  TSteps steps{Hide(TControl::Label5),
               Hide(TControl::Label6),
               Caption(TControl::Label4, ProblemText(*problem)),
               Hide(TControl::Edit3),
               Text(TControl::Edit2, {}),
               Show(TControl::Edit2)};
  FocusField(steps, TControl::Edit2);
  steps.push_back(Show(TControl::Button3));
  steps.push_back(Hide(TControl::Button4));
  screen_ = TScreen::scAsking;
  return steps;
}

TSteps TDrill::MessageClosed() {
  if (!messageOpen_) {
    return {};
  }
  messageOpen_ = false;
  return std::exchange(afterMessage_, {});
}

std::string_view ControlName(TControl control) {
  static constexpr std::array<std::string_view, kControlCount> kNames{
      "Label1", "Label2",  "Label3",  "Label4", "Label5",  "Label6",  "Label7",
      "Edit1",  "Button1", "Button2", "Edit2",  "Button3", "Button4", "Edit3"};
  return kNames.at(static_cast<std::size_t>(control));
}

std::string_view StepKindName(TStepKind kind) {
  static constexpr std::array<std::string_view, 8> kNames{"show",  "hide",   "caption", "text",
                                                          "focus", "select", "message", "end"};
  return kNames.at(static_cast<std::size_t>(kind));
}

}  // namespace vartik
