// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Vartik developers

#pragma once

#include <array>
#include <functional>

#include "core/drill.h"

class QWidget;

namespace vartik {

// Carries out the drill's steps on a window built from the form, whose controls carry the
// names the drill knows them by. What the steps leave to the toolkit is done here, the same
// for every batch:
//  - a field is written only once it has the focus a later step of the batch gives it, as a
//    screen reader takes a field whose caret moves before its focus for focused already and
//    never reads it out;
//  - a label written sizes itself to its text where the form says so (its "autoSize"), and a
//    control the form describes by that label (its "describedBy") takes the label's words as
//    its description;
//  - what the form marks as news (its "news") is told to a screen reader when a batch changes
//    it and leaves the focus where it was; a news label raises an alert as it is shown;
//  - before a message box opens, the control that takes the focus after it has the window's
//    focus, so that closing the box hands the focus straight back to it and to no button on
//    the way; its text is selected only then, as a selection now would be read out first.
class TStepPlayer {
 public:
  // MESSAGECLOSED is asked for the steps that follow a message box once it is closed.
  TStepPlayer(QWidget* window, std::function<TSteps()> messageClosed);

  void Play(const TSteps& steps);

 private:
  [[nodiscard]] QWidget* Widget(TControl control) const;
  void Perform(const TStep& step);

  QWidget* window_;
  std::function<TSteps()> messageClosed_;
  std::array<QWidget*, kControlCount> widgets_{};
};

}  // namespace vartik
