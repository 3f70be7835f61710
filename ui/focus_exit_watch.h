// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Vartik developers

#pragma once

#include <QObject>

#include <functional>

class QLineEdit;
class QMouseEvent;

namespace vartik {

// Runs a check each time the keyboard focus leaves an edit field for another control of its
// window, and lets a message box that the check opens cancel what moved the focus:
//  - Tab, a mouse press on a control and a move by the program run the check; deactivating
//    the window, opening a message box or closing the window do not;
//  - in a window the toolkit counts inactive (an X server without a window manager sends
//    keys to the window under the pointer) the focus moves without a word; such a move is
//    caught at the next key or mouse event, before that event goes on;
//  - a box that opens while a press or key is being delivered cancels it: a cancelled press
//    is dropped together with its own release, so the control under the pointer is neither
//    clicked nor left drawn pressed, and nothing else is dropped;
//  - buttons click only on the left mouse button, so a press of another one on a button is
//    ignored before it can take the focus.
class TFocusExitWatch : public QObject {
 public:
  TFocusExitWatch(QLineEdit* field, std::function<void()> onExit);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  // Where the last press or key that reached the field's window stands.
  enum class TPressPhase {
    Idle,        // nothing under way
    Delivering,  // it is moving the focus, which may run the check
    Cancelled,   // a modal box opened meanwhile: it must go no further
    Dropped,     // a cancelled press, whose release is still to come and goes too
  };

  bool FilterWindowEvent(QEvent* event);
  bool FilterPress(const QMouseEvent& press);
  // Runs a step that may move the focus; true when a modal box opened meanwhile.
  bool CancelledWhile(const std::function<void()>& step);
  void FocusChanged(QWidget* old, QWidget* now);
  // Runs the check if the field has lost its window's focus since it was last seen.
  void NoticeFocus();

  QLineEdit* field_;
  std::function<void()> onExit_;
  TPressPhase phase_ = TPressPhase::Idle;
  bool fieldHeldFocus_ = false;  // the field was its window's focus widget when last seen
};

}  // namespace vartik
