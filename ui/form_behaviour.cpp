#include "ui/form_behaviour.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QIcon>
#include <QLineEdit>
#include <QMessageBox>
#include <QRect>
#include <QScreen>
#include <QWidget>
#include <QWindow>

#include <utility>

namespace vartik {

TFocusExitWatch::TFocusExitWatch(QLineEdit* field, std::function<void()> onExit)
    : QObject(field), field_(field), onExit_(std::move(onExit)) {
  connect(qApp, &QApplication::focusChanged, this, &TFocusExitWatch::FocusChanged);
  qApp->installEventFilter(this);
}

void TFocusExitWatch::FocusChanged(QWidget* old, QWidget* now) {
  // Only a move to another control of the same shown window counts: a box opening, the
  // window losing activation or closing move the focus elsewhere or nowhere.
  if (old == field_ && now != nullptr && now->window() == field_->window() &&
      field_->window()->isVisible()) {
    RunExit();
  }
}

void TFocusExitWatch::RunExit() {
  exitRan_ = true;
  onExit_();
}

bool TFocusExitWatch::eventFilter(QObject* watched, QEvent* event) {
  switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
      return FilterMousePress(watched);
    case QEvent::MouseButtonRelease:
      if (dropRelease_ && watched->isWidgetType()) {
        dropRelease_ = false;
        return true;
      }
      break;
    case QEvent::Show:
      // Opening a modal box cancels the press in progress, as the user's press was meant
      // for a window that is now blocked.
      if (const auto* const widget = qobject_cast<QWidget*>(watched);
          pressWindow_ != nullptr && widget != nullptr && widget->isModal()) {
        cancelPress_ = true;
      }
      break;
    default:
      break;
  }
  return false;
}

// A press reaches the window first and is then passed to the control under the pointer;
// the toolkit moves the focus between the two, before the control sees the press.
bool TFocusExitWatch::FilterMousePress(QObject* watched) {
  QWindow* const fieldWindow = field_->window()->windowHandle();
  if (watched == fieldWindow) {
    pressWindow_ = fieldWindow;
    fieldHadFocus_ = field_->window()->focusWidget() == field_;
    exitRan_ = false;
    cancelPress_ = false;
    dropRelease_ = false;  // a dropped press whose release never came is over now
    return false;
  }
  const auto* const widget = qobject_cast<QWidget*>(watched);
  if (pressWindow_ == nullptr || widget == nullptr ||
      widget->window()->windowHandle() != pressWindow_) {
    return false;
  }
  // A press into an inactive window moves the focus without announcing it. The press is
  // still under way here, so a box the check opens cancels it like any other.
  if (fieldHadFocus_ && !exitRan_ && field_->window()->focusWidget() != field_) {
    RunExit();
  }
  pressWindow_ = nullptr;
  if (cancelPress_) {
    cancelPress_ = false;
    dropRelease_ = true;
    return true;
  }
  return false;
}

void FocusControl(QWidget* control) {
  if (!control->isVisible() || !control->isEnabled()) {
    return;
  }
  // With no window manager, closing a box need not hand activation back to the window.
  control->window()->activateWindow();
  control->setFocus(Qt::OtherFocusReason);
  if (auto* const edit = qobject_cast<QLineEdit*>(control)) {
    edit->selectAll();
  }
}

void HideControl(QWidget* control) {
  if (control->hasFocus()) {
    control->window()->setFocus(Qt::OtherFocusReason);
  }
  control->hide();
}

void ShowAndAnnounce(QWidget* control) {
  control->show();
  QAccessibleEvent alert(control, QAccessible::Alert);
  QAccessible::updateAccessibility(&alert);
}

namespace {

// A message box sizes itself as it is shown, so it can only be centred then.
class TScreenCentredBox : public QMessageBox {
 public:
  using QMessageBox::QMessageBox;

 protected:
  void showEvent(QShowEvent* event) override {
    QMessageBox::showEvent(event);
    QRect frame = frameGeometry();
    frame.moveCenter(screen()->availableGeometry().center());
    move(frame.topLeft());
  }
};

}  // namespace

void ShowMessage(QWidget* parent, const QString& text) {
  TScreenCentredBox box(QMessageBox::NoIcon, QGuiApplication::applicationDisplayName(), text,
                        QMessageBox::Ok, parent);
  // Some platform themes put an icon on the button; this box has none anywhere.
  box.button(QMessageBox::Ok)->setIcon(QIcon());
  box.setDefaultButton(QMessageBox::Ok);
  box.setEscapeButton(QMessageBox::Ok);
  box.exec();
}

}  // namespace vartik
