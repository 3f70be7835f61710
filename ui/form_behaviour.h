#pragma once

#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>

class QLineEdit;
class QWidget;
class QWindow;

namespace vartik {

// The focus rules the drill relies on, in one place:
//  - leaving the entry field for another control of its window runs a check (Tab, a mouse
//    press on a button, or focus moved by the program), but deactivating the window,
//    opening a message box or closing the window does not;
//  - a message box that opens while a mouse press is being delivered cancels that press,
//    so the button under the pointer is neither clicked nor left drawn pressed.
class TFocusExitWatch : public QObject {
 public:
  TFocusExitWatch(QLineEdit* field, std::function<void()> onExit);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void FocusChanged(QWidget* old, QWidget* now);
  bool FilterMousePress(QObject* watched);
  void RunExit();

  QLineEdit* field_;
  std::function<void()> onExit_;
  QPointer<QWindow> pressWindow_;  // set while a press into the field's window is delivered
  bool fieldHadFocus_ = false;     // the field held its window's focus when the press came
  bool exitRan_ = false;           // the press has run the exit check already
  bool cancelPress_ = false;       // a message box opened during the press
  bool dropRelease_ = false;       // the press was dropped; so goes its release
};

// Moves the keyboard focus into a control, as a program does: hidden or disabled controls
// are refused, and an edit field gets its whole text selected so that typing replaces it.
void FocusControl(QWidget* control);

// Hides a control; a focused control hands the focus to its window, not to a neighbour,
// so that a key pressed next cannot land on a button the user never chose.
void HideControl(QWidget* control);

// Shows news the user did not move the focus to, such as a verdict, and raises an alert
// on it, so that a screen reader speaks it at once wherever the focus is. (A changed text
// or description the toolkit reports by itself.)
void ShowAndAnnounce(QWidget* control);

// A modal box centred on the screen, with no icon and one "OK" that Enter and Esc both
// press; its caption is the application's name. Returns when the user closes it.
void ShowMessage(QWidget* parent, const QString& text);

}  // namespace vartik
