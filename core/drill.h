// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Vartik developers

#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "core/day_clock.h"
#include "core/exercise.h"

namespace vartik {

// The window's controls, named as its form names them, in the form's order of creation.
enum class TControl {
  Label1,
  Label2,
  Label3,
  Label4,
  Label5,
  Label6,
  Label7,
  Edit1,
  Button1,
  Button2,
  Edit2,
  Button3,
  Button4,
  Edit3,
};

inline constexpr std::size_t kControlCount = static_cast<std::size_t>(TControl::Edit3) + 1;

enum class TStepKind {
  skShow,
  skHide,
  skCaption,  // a label's text
  skText,     // an edit field's text
  skFocus,    // the keyboard focus moved into the control, as a program moves it
  skSelect,   // the field's whole text selected, so that typing replaces it
  skMessage,  // a modal box with the text and one "OK"; the drill waits until it is closed
  skEnd,      // the window closes and the program ends
};

// One thing a view does to its window. Control is the one shown, hidden, written, focused or
// selected; for a message it is the control that takes the focus again once the box is
// closed, so that a view may keep its window's focus there while the box is open; for the
// end, none (Label1).
struct TStep {
  TStepKind Kind = TStepKind::skShow;
  TControl Control = TControl::Label1;
  std::string Text;  // a caption, a field's text, or a message

  friend bool operator==(const TStep&, const TStep&) = default;
};

using TSteps = std::vector<TStep>;

// The drill's screens, named by what is on show besides the parts always on show.
enum class TScreen {
  scEntry,   // as the window opens
  scAsking,  // a problem, the answer field and "OK"
  scRight,   // the answer, "Správně" and "Další příklad"
  scWrong,   // the right result in the answer's place, "Chyba" and "Další příklad"
  scEnded,
};

// The drill's decisions. Each event a window can raise comes in as a call, and the answer is
// the steps the window carries out, in order. A message step is always a batch's last: the
// steps that follow it come from MessageClosed(), and until then every other event is
// refused, as the box is modal. Events a window could not raise on the screen on show (a
// click on a hidden button, anything after the end) are refused too. A refused event changes
// nothing and answers no step.
class TDrill {
 public:
  explicit TDrill(DayClock clock = UtcMillisecondsOfDay);

  // The focus left the entry field, which holds TEXT.
  TSteps Edit1Exit(std::string_view text);
  // "Pokračuj": a new exercise, counted from zero.
  TSteps Button1Click();
  // "Konec", or Esc, which presses it wherever the focus is.
  TSteps Button2Click();
  // "OK", with the answer field holding ANSWER.
  TSteps Button3Click(std::string_view answer);
  // "Další příklad".
  TSteps Button4Click();
  // The window's close box.
  TSteps FormClose();
  // The open message box was closed.
  TSteps MessageClosed();

  [[nodiscard]] const TExerciseState& State() const { return state_; }
  [[nodiscard]] TScreen Screen() const { return screen_; }
  [[nodiscard]] bool MessageOpen() const { return messageOpen_; }

 private:
  // A message about the entry; once it is closed, the focus goes back into the entry.
  TSteps RejectLargestDividend(std::string_view message);
  [[nodiscard]] bool Refused() const { return messageOpen_ || screen_ == TScreen::scEnded; }
  TSteps End();

  TExerciseState state_;
  DayClock clock_;
  TScreen screen_ = TScreen::scEntry;
  bool messageOpen_ = false;
  TSteps afterMessage_;
};

// The names views and pages know the controls and steps by: the form's, and the kind's own
// without its prefix ("show", "caption", ...).
std::string_view ControlName(TControl control);
std::string_view StepKindName(TStepKind kind);

}  // namespace vartik
