// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Vartik developers

#include "ui/focus_exit_watch.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QApplication>
#include <QEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPoint>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include <utility>

namespace vartik {

namespace {

// The control a press at pos gives the focus to, as the toolkit picks it: the innermost
// enabled widget under the pointer that takes the focus by click.
QWidget* ClickFocusTarget(QWidget* window, QPoint pos) {
  for (QWidget* widget = window->childAt(pos); widget != nullptr && widget != window;
       widget = widget->parentWidget()) {
    if (widget->isEnabled() && (widget->focusPolicy() & Qt::ClickFocus) == Qt::ClickFocus) {
      return widget;
    }
  }
  return nullptr;
}

// Buttons click on the left button alone, so a press of another must not take the focus
// to one either.
bool PressesNoButton(QWidget* window, const QMouseEvent& press) {
  if (press.button() == Qt::LeftButton) {
    return false;
  }
  QWidget* const target = ClickFocusTarget(window, press.position().toPoint());
  return qobject_cast<QAbstractButton*>(target) != nullptr;
}

bool IsPressOrRelease(QEvent::Type type) {
  return type == QEvent::MouseButtonPress || type == QEvent::MouseButtonDblClick ||
         type == QEvent::MouseButtonRelease;
}

}  // namespace

TFocusExitWatch::TFocusExitWatch(QLineEdit* field, std::function<void()> onExit)
    : QObject(field), field_(field), onExit_(std::move(onExit)) {
  connect(qApp, &QApplication::focusChanged, this, &TFocusExitWatch::FocusChanged);
  qApp->installEventFilter(this);
}

void TFocusExitWatch::FocusChanged(QWidget* /*old*/, QWidget* now) {
  // A box opening, the window losing activation or closing move the focus out of the
  // window or nowhere; the field stays its window's focus widget then.
  if (now == nullptr || now->window() != field_->window()) {
    return;
  }
  NoticeFocus();
  // This signal comes from within the toolkit's move of the focus, which tells accessibility
  // where the focus went only after it: if the check moved the focus on meanwhile (back into
  // the field, after a box), a screen reader would hear last of a control that no longer has
  // it. It is told again where the focus is, once that word is out.
  QWidget* const focus = now->window()->focusWidget();
  if (focus != now && focus != nullptr && QAccessible::isActive()) {
    QTimer::singleShot(0, focus, [focus] {
      if (focus->hasFocus()) {
        QAccessibleEvent event(focus, QAccessible::Focus);
        QAccessible::updateAccessibility(&event);
      }
    });
  }
}

void TFocusExitWatch::NoticeFocus() {
  QWidget* const window = field_->window();
  QWidget* const focus = window->focusWidget();
  if (fieldHeldFocus_ && focus != field_ && focus != nullptr && window->isVisible()) {
    fieldHeldFocus_ = false;  // the check may move the focus again; it runs once
    onExit_();
  }
  fieldHeldFocus_ = window->focusWidget() == field_;
}

bool TFocusExitWatch::CancelledWhile(const std::function<void()>& step) {
  const TPressPhase outer = phase_;
  phase_ = TPressPhase::Delivering;
  step();
  const bool cancelled = phase_ == TPressPhase::Cancelled;
  phase_ = outer;
  return cancelled;
}

bool TFocusExitWatch::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::Show) {
    // Opening a modal box cancels what is under way: it was meant for a window that is now
    // blocked.
    if (const auto* const widget = qobject_cast<QWidget*>(watched);
        phase_ == TPressPhase::Delivering && widget != nullptr && widget->isModal()) {
      phase_ = TPressPhase::Cancelled;
    }
    return false;
  }
  if (!watched->isWindowType()) {
    return false;
  }
  // Input reaches a window first and is passed to its controls after this filter.
  if (watched == field_->window()->windowHandle()) {
    return FilterWindowEvent(event);
  }
  if (phase_ == TPressPhase::Dropped && IsPressOrRelease(event->type())) {
    phase_ = TPressPhase::Idle;  // a press elsewhere: the dropped one is over
  }
  return false;
}

bool TFocusExitWatch::FilterWindowEvent(QEvent* event) {
  switch (event->type()) {
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
      return CancelledWhile([this] { NoticeFocus(); });
    case QEvent::MouseButtonPress:
      return FilterPress(dynamic_cast<const QMouseEvent&>(*event));
    case QEvent::MouseButtonDblClick:
      // The toolkit follows a second press with this event; it shares that press's fate.
      return phase_ == TPressPhase::Dropped ||
             PressesNoButton(field_->window(), dynamic_cast<const QMouseEvent&>(*event));
    case QEvent::MouseButtonRelease:
      if (phase_ == TPressPhase::Dropped) {
        phase_ = TPressPhase::Idle;
        return true;
      }
      return CancelledWhile([this] { NoticeFocus(); });
    default:
      return false;
  }
}

bool TFocusExitWatch::FilterPress(const QMouseEvent& press) {
  QWidget* const window = field_->window();
  if (PressesNoButton(window, press)) {
    return true;
  }
  QWidget* const target = ClickFocusTarget(window, press.position().toPoint());
  phase_ = TPressPhase::Idle;  // a new press: an earlier dropped one is over
  // The toolkit would move the focus to the target only once this filter has passed the
  // press on; moving it here, the check runs while the press can still be held back.
  const bool cancelled = CancelledWhile([&] {
    NoticeFocus();
    if (target != nullptr && target != field_ && window->focusWidget() == field_) {
      target->setFocus(Qt::MouseFocusReason);
      NoticeFocus();  // the toolkit says nothing of a move in an inactive window
    }
  });
  if (cancelled) {
    phase_ = TPressPhase::Dropped;
  }
  return cancelled;
}

}  // namespace vartik
