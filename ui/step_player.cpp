// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Vartik developers

#include "ui/step_player.h"

#include <QLabel>
#include <QLineEdit>
#include <QList>
#include <QString>
#include <QVariant>
#include <QWidget>

#include <algorithm>
#include <utility>

#include "ui/accessibility.h"
#include "ui/presentation.h"

namespace vartik {

namespace {

// The length goes along with the pointer because a string_view need not end in a zero byte.
QString ToQString(std::string_view text) {
  return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

bool IsNews(const QWidget* control) { return control->property("news").toBool(); }

// Whether a step after FROM moves the focus into CONTROL.
bool FocusedLater(const TSteps& steps, std::size_t from, TControl control) {
  // The search starts one past FROM, so a step never counts itself, and for the last step the
  // range is empty and the answer is false.
  return std::any_of(steps.begin() + static_cast<std::ptrdiff_t>(from) + 1, steps.end(),
                     [control](const TStep& step) {
                       return step.Kind == TStepKind::skFocus && step.Control == control;
                     });
}

}  // namespace

TStepPlayer::TStepPlayer(QWidget* window, std::function<TSteps()> messageClosed)
    : window_(window), messageClosed_(std::move(messageClosed)) {
  // Each enum value doubles as the index into widgets_, which Widget() relies on. The lookup by
  // object name happens once, here.
  for (std::size_t i = 0; i < kControlCount; ++i) {
    const QString name = ToQString(ControlName(static_cast<TControl>(i)));
    widgets_.at(i) = window->findChild<QWidget*>(name);
    if (widgets_.at(i) == nullptr) {  // a form without the drill's control cannot play it
      qFatal("The window has no control named %s", qPrintable(name));
    }
  }
}

QWidget* TStepPlayer::Widget(TControl control) const {
  return widgets_.at(static_cast<std::size_t>(control));
}

// Performs the steps in order, except that text for an unfocused field waits until a later step
// has focused it. Text A, caption B, focus A thus runs as caption B, focus A, text A. The waiting
// entries point into STEPS, which must stay unchanged during the call.
void TStepPlayer::Play(const TSteps& steps) {
  std::vector<const TStep*> written;  // waiting for the focus a later step gives their field
  QList<QWidget*> news;
  bool focusMoved = false;
  for (std::size_t i = 0; i < steps.size(); ++i) {
    const TStep& step = steps[i];
    QWidget* const control = Widget(step.Control);
    if (step.Kind == TStepKind::skText && !control->hasFocus() &&
        FocusedLater(steps, i, step.Control)) {
      written.push_back(&step);
    } else {
      Perform(step);
    }
    if (step.Kind == TStepKind::skFocus) {
      focusMoved = true;
      // Texts held for one field are written in their listed order, so the last one stands.
      for (const TStep* const text : written) {
        if (text->Control == step.Control) {
          Perform(*text);
        }
      }
      // Dropped once written, or a second focus step on the same field would write the old text
      // again.
      std::erase_if(written, [&step](const TStep* text) { return text->Control == step.Control; });
    }
    const bool changesWhatItShows = step.Kind == TStepKind::skShow ||
                                    step.Kind == TStepKind::skCaption ||
                                    step.Kind == TStepKind::skText;
    if (changesWhatItShows && IsNews(control) && !news.contains(control)) {
      news.append(control);
    }
  }
  // Told once, after the last step, so that the labels already hold their final texts. A list that
  // has a focus step skips this.
  if (!focusMoved && !news.isEmpty()) {
    AnnounceAtFocus(window_, news);
  }
}

void TStepPlayer::Perform(const TStep& step) {
  QWidget* const control = Widget(step.Control);
  switch (step.Kind) {
    case TStepKind::skShow:
      if (IsNews(control) && qobject_cast<QLabel*>(control) != nullptr) {
        ShowAndAnnounce(control);
      } else {
        control->show();
      }
      break;
    case TStepKind::skHide:
      HideControl(control);
      break;
    case TStepKind::skCaption:
      if (auto* const label = qobject_cast<QLabel*>(control)) {
        label->setText(ToQString(step.Text));
        // The size follows from the text, so it is adjusted only after the new text is set.
        if (label->property("autoSize").toBool()) {
          label->adjustSize();
        }
        // A screen reader names a field only; its description tells it what the field is for.
        for (QWidget* const described : widgets_) {
          if (described->property("describedBy").toString() == label->objectName()) {
            described->setAccessibleDescription(label->text().trimmed());
          }
        }
      }
      break;
    case TStepKind::skText:
      if (auto* const field = qobject_cast<QLineEdit*>(control)) {
        field->setText(ToQString(step.Text));
      }
      break;
    case TStepKind::skFocus:
      FocusControl(control);
      break;
    case TStepKind::skSelect:
      // On a control that is not a line edit the cast gives null and the step does nothing.
      if (auto* const field = qobject_cast<QLineEdit*>(control)) {
        field->selectAll();
      }
      break;
    case TStepKind::skMessage:
      control->setFocus(Qt::OtherFocusReason);
      // ShowMessage returns with the box still open, so the steps after this one run behind it.
      // messageClosed_ is asked for its steps only when the user closes the box, and they play as
      // a list of their own.
      ShowMessage(window_, ToQString(step.Text), [this] { Play(messageClosed_()); });
      break;
    case TStepKind::skEnd:
      window_->close();
      break;
  }
}

}  // namespace vartik
