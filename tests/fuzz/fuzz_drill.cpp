// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Vartik developers

// Plays random events against the drill through a model of its window, which carries out the
// steps as a view does, and checks the drill's rules after each event.
//
// The input is read as lines, one thing the pupil does each, so that seeds read as a round:
//   E<text>   clicks into the entry and types <text> over what it holds
//   A<text>   clicks into the answer field and types <text> over what it holds
//   R         clicks into the answer field and types the right result
//   T         presses Tab
//   1 to 4    clicks Button1 to Button4 (a hidden one takes no click)
//   Z         presses Esc; with a box open, it closes the box
//   M         closes the open box
//   X         clicks the window's close box
//   !<c>      raises the event of the character <c> (1 to 4, M, E) straight at the drill,
//             whatever is on show: one a window could not raise must be refused
// Lines starting otherwise are skipped. After an end the round starts again with a fresh
// window, as the page's "Začít znovu" does.
#include <algorithm>
#include <array>
#include <charconv>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <utility>

#include "core/drill.h"
#include "fuzz_support.h"
#include "tests/support/stepping_clock.h"

namespace {

using vartik::TControl;
using vartik::TDrill;
using vartik::TStep;
using vartik::TStepKind;
using vartik::TSteps;
using vartik::fuzz::Require;

constexpr std::size_t kMaxLength = 4;  // Edit1 and Edit2 take no more

constexpr std::size_t Index(TControl control) { return static_cast<std::size_t>(control); }

// What a window shows as it plays the steps.
class Window {
 public:
  Window() {
    for (const TControl shown :
         {TControl::Label1, TControl::Label2, TControl::Label3, TControl::Label7, TControl::Edit1,
          TControl::Button1, TControl::Button2}) {
      visible_.at(Index(shown)) = true;
    }
  }

  [[nodiscard]] bool Visible(TControl control) const { return visible_.at(Index(control)); }
  [[nodiscard]] const std::string& Text(TControl control) const {
    return texts_.at(Index(control));
  }
  [[nodiscard]] std::optional<TControl> Focus() const { return focus_; }
  [[nodiscard]] bool Selected(TControl control) const { return selected_ == control; }
  [[nodiscard]] bool MessageOpen() const { return messageOpen_; }
  [[nodiscard]] bool Ended() const { return ended_; }

  void Type(TControl field, std::string_view text) {
    texts_.at(Index(field)) = std::string(text.substr(0, kMaxLength));
    selected_.reset();
  }
  void MoveFocus(TControl control) {
    focus_ = control;
    selected_.reset();
  }

  void Play(const TSteps& steps, std::int32_t largestDividend, std::int32_t expected) {
    for (std::size_t i = 0; i < steps.size(); ++i) {
      const TStep& step = steps[i];
      const std::size_t at = Index(step.Control);
      switch (step.Kind) {
        case TStepKind::skShow:
          visible_.at(at) = true;
          break;
        case TStepKind::skHide:
          visible_.at(at) = false;
          if (focus_ == step.Control) {
            focus_.reset();  // to the window itself
          }
          break;
        case TStepKind::skCaption:
        case TStepKind::skText:
          texts_.at(at) = step.Text;
          if (step.Kind == TStepKind::skCaption && step.Control == TControl::Label4) {
            CheckProblem(step.Text, largestDividend, expected);
          }
          break;
        case TStepKind::skFocus:
          Require(Visible(step.Control), "the focus goes only to a control on show");
          // A window runs the entry's check when the program moves the focus out of it.
          Require(focus_ != TControl::Edit1 || step.Control == TControl::Edit1,
                  "the program never moves the focus out of the entry");
          MoveFocus(step.Control);
          break;
        case TStepKind::skSelect:
          Require(focus_ == step.Control, "a field's text is selected once it has the focus");
          selected_ = step.Control;
          break;
        case TStepKind::skMessage:
          Require(!messageOpen_, "at most one box at a time");
          Require(i + 1 == steps.size(), "a box is the last step of its batch");
          Require(step.Control == TControl::Edit1, "every box is about the entry");
          messageOpen_ = true;
          break;
        case TStepKind::skEnd:
          Require(i + 1 == steps.size(), "nothing follows the end");
          ended_ = true;
          messageOpen_ = false;  // a box goes with its window
          break;
      }
    }
  }

  void CloseMessage() { messageOpen_ = false; }

 private:
  static void CheckProblem(std::string_view text, std::int32_t largestDividend,
                           std::int32_t expected) {
    vartik::TProblem problem;
    const char* const end = text.data() + text.size();
    const auto dividend = std::from_chars(text.data(), end, problem.Dividend);
    const bool reads =
        dividend.ec == std::errc{} && std::string_view(dividend.ptr, end).starts_with(" : ");
    Require(reads, "a problem reads \"dividend : divisor = \"");
    const auto divisor = std::from_chars(dividend.ptr + 3, end, problem.Divisor);
    Require(divisor.ec == std::errc{} && std::string_view(divisor.ptr, end) == " = ",
            "a problem reads \"dividend : divisor = \"");
    problem.Quotient = expected;
    Require(problem.Divisor * expected == problem.Dividend,
            "the expected answer is the problem's quotient");
    vartik::fuzz::RequireDealable(problem, largestDividend);
  }

  std::array<bool, vartik::kControlCount> visible_{};
  std::array<std::string, vartik::kControlCount> texts_{};
  std::optional<TControl> focus_ = TControl::Edit1;
  std::optional<TControl> selected_;
  bool messageOpen_ = false;
  bool ended_ = false;
};

// One round: the drill, its window, and what the pupil does to them.
class Round {
 public:
  Round() : drill_(vartik::SteppingClock()) {}

  [[nodiscard]] bool Ended() const { return window_.Ended(); }

  void Do(char what, std::string_view argument) {
    if (window_.MessageOpen()) {  // the box is modal: it takes Esc, Enter and its OK alone
      if (what == 'M' || what == 'Z') {
        CloseMessage();
      } else if (what == 'X') {
        Play(drill_.FormClose());
      } else if (what == '!') {
        RaiseStraight(argument);
      }
      return;
    }
    switch (what) {
      case 'E':
        ClickInto(TControl::Edit1, argument);
        break;
      case 'A':
        ClickInto(TControl::Edit2, argument);
        break;
      case 'R':
        ClickInto(TControl::Edit2, std::to_string(drill_.State().ExpectedQuotient));
        break;
      case 'T':
        Tab();
        break;
      case '1':
      case '2':
      case '3':
      case '4':
        Click(Button(what));
        break;
      case 'Z':
        Play(drill_.Button2Click());
        break;
      case 'X':
        Play(drill_.FormClose());
        break;
      case '!':
        RaiseStraight(argument);
        break;
      default:
        break;
    }
  }

  void CheckRules() const {
    const auto& state = drill_.State();
    Require(state.ErrorCount >= 0 && state.ErrorCount <= state.ProblemCount,
            "0 <= errors <= problems");
    Require(window_.MessageOpen() == drill_.MessageOpen(), "the drill knows when a box is open");
    for (const auto& [one, other] : {std::pair{TControl::Label5, TControl::Label6},
                                     std::pair{TControl::Edit2, TControl::Edit3},
                                     std::pair{TControl::Button3, TControl::Button4}}) {
      Require(!(window_.Visible(one) && window_.Visible(other)),
              "no shared place shows both its controls");
    }
    if (window_.Visible(TControl::Label4)) {
      Require(window_.Visible(TControl::Edit2) != window_.Visible(TControl::Edit3) &&
                  window_.Visible(TControl::Button3) != window_.Visible(TControl::Button4),
              "with a problem on show, one of each shared place is on show");
    }
  }

 private:
  static TControl Button(char digit) {
    static constexpr std::array kButtons{TControl::Button1, TControl::Button2, TControl::Button3,
                                         TControl::Button4};
    return kButtons.at(static_cast<std::size_t>(digit - '1'));
  }

  void Play(const TSteps& steps) {
    window_.Play(steps, drill_.State().LargestDividend, drill_.State().ExpectedQuotient);
  }

  void CloseMessage() {
    window_.CloseMessage();
    Play(drill_.MessageClosed());
    Require(window_.Focus() == TControl::Edit1 && window_.Selected(TControl::Edit1),
            "after an entry's box the focus is back in the entry, its text selected");
  }

  // Moves the focus as the pupil does; leaving the entry runs its check, whose box drops
  // whatever moved the focus. True when the move went through.
  bool MoveFocus(TControl to) {
    const bool leaving = window_.Focus() == TControl::Edit1 && to != TControl::Edit1;
    window_.MoveFocus(to);
    if (leaving) {
      Play(drill_.Edit1Exit(window_.Text(TControl::Edit1)));
    }
    return !window_.MessageOpen();
  }

  void ClickInto(TControl field, std::string_view text) {
    if (window_.Visible(field) && MoveFocus(field)) {
      window_.Type(field, text);
    }
  }

  void Click(TControl button) {
    if (!window_.Visible(button) || !MoveFocus(button)) {
      return;
    }
    switch (button) {
      case TControl::Button1:
        Play(drill_.Button1Click());
        break;
      case TControl::Button2:
        Play(drill_.Button2Click());
        break;
      case TControl::Button3:
        Play(drill_.Button3Click(window_.Text(TControl::Edit2)));
        break;
      default:
        Play(drill_.Button4Click());
        break;
    }
  }

  void Tab() {
    static constexpr std::array kOrder{TControl::Edit1,   TControl::Button1, TControl::Edit2,
                                       TControl::Button3, TControl::Button4, TControl::Button2,
                                       TControl::Edit3};
    const auto* const from = std::find(kOrder.begin(), kOrder.end(), window_.Focus());
    for (std::size_t step = 1; step <= kOrder.size(); ++step) {
      const std::size_t at =
          (from == kOrder.end() ? step - 1
                                : static_cast<std::size_t>(from - kOrder.begin()) + step) %
          kOrder.size();
      if (window_.Visible(kOrder.at(at))) {
        MoveFocus(kOrder.at(at));
        return;
      }
    }
  }

  // An event sent whatever is on show: where the window could not have raised it, nothing
  // may change and no step may come.
  void RaiseStraight(std::string_view argument) {
    if (argument.empty()) {
      return;
    }
    const char what = argument.front();
    const bool couldRaise =
        !window_.MessageOpen() &&
        ((what >= '1' && what <= '4' && window_.Visible(Button(what))) || what == 'E');
    const bool couldClose = window_.MessageOpen() && what == 'M';
    if (couldRaise || couldClose) {
      return;  // the pupil's own ways of raising it are tried above
    }
    const auto before = drill_.State();
    const auto screen = drill_.Screen();
    TSteps steps;
    switch (what) {
      case '1':
        steps = drill_.Button1Click();
        break;
      case '2':
        steps = drill_.Button2Click();
        break;
      case '3':
        steps = drill_.Button3Click(argument.substr(1));
        break;
      case '4':
        steps = drill_.Button4Click();
        break;
      case 'M':
        steps = drill_.MessageClosed();
        break;
      case 'E':
        steps = drill_.Edit1Exit(argument.substr(1));
        break;
      default:
        return;
    }
    const auto& after = drill_.State();
    Require(steps.empty() && screen == drill_.Screen() &&
                std::tie(before.LargestDividend, before.ExpectedQuotient, before.Answer,
                         before.ProblemCount, before.ErrorCount) ==
                    std::tie(after.LargestDividend, after.ExpectedQuotient, after.Answer,
                             after.ProblemCount, after.ErrorCount),
            "an event the window could not raise is refused and changes nothing");
  }

  TDrill drill_;
  Window window_;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  auto round = std::make_unique<Round>();
  vartik::fuzz::ForEachLine(data, size, [&round](char what, std::string_view argument) {
    round->Do(what, argument);
    round->CheckRules();
    if (round->Ended()) {
      round = std::make_unique<Round>();
    }
  });
  return 0;
}
