#include "ui/presentation.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QGuiApplication>
#include <QIcon>
#include <QLineEdit>
#include <QMessageBox>
#include <QRect>
#include <QScreen>
#include <QWidget>

namespace vartik {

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
