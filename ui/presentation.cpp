// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Vartik developers

#include "ui/presentation.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QGuiApplication>
#include <QIcon>
#include <QMessageBox>
#include <QRect>
#include <QScreen>
#include <QWidget>
#include <QWindow>

#include <functional>
#include <utility>

#include "ui/accessibility.h"

namespace vartik {

void FocusControl(QWidget* control) {
  if (!control->isVisible() || !control->isEnabled()) {
    return;
  }
  // With no window manager, closing a box need not hand activation back to the window.
  control->window()->activateWindow();
  control->setFocus(Qt::OtherFocusReason);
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
//
// While it is open, the window it blocks accepts no focus. On X11 a press in that window makes
// Qt set the input focus there itself (the box being its transient), then ask the window
// manager to give it back to the box; kwin_x11, which counts the box as focused already for
// that click, ignores the request. The box then closes with the focus already on the window,
// no focus event comes, and Qt counts the window inactive for good. Elsewhere the flag only says
// what a modal box means anyway (on Windows the blocked window is not activated by a click), so
// every platform runs the same code.
class TScreenCentredBox : public QMessageBox {
 public:
  using QMessageBox::QMessageBox;

  // Before the box is mapped and before it is unmapped, so that the window manager reads the
  // window's new hint before it moves the focus.
  void setVisible(bool visible) override {
    if (QWindow* const blocked = BlockedWindow()) {
      blocked->setFlag(Qt::WindowDoesNotAcceptFocus, visible);
    }
    QMessageBox::setVisible(visible);
  }

 protected:
  void showEvent(QShowEvent* event) override {
    QMessageBox::showEvent(event);
    QRect frame = frameGeometry();
    frame.moveCenter(screen()->availableGeometry().center());
    move(frame.topLeft());
  }

 private:
  [[nodiscard]] QWindow* BlockedWindow() const {
    return parentWidget() != nullptr ? parentWidget()->window()->windowHandle() : nullptr;
  }
};

}  // namespace

void ShowMessage(QWidget* parent, const QString& text, std::function<void()> closed) {
  auto* const box =
      new TScreenCentredBox(QMessageBox::NoIcon, QGuiApplication::applicationDisplayName(), text,
                            QMessageBox::Ok, parent);
  box->setAttribute(Qt::WA_DeleteOnClose);
  // Some platform themes put an icon on the button; this box has none anywhere.
  box->button(QMessageBox::Ok)->setIcon(QIcon());
  box->setDefaultButton(QMessageBox::Ok);
  box->setEscapeButton(QMessageBox::Ok);
  AnnounceWhenFocused(box, text);
  // Runs once the box is hidden and its window unblocked, so that the focus can go back.
  QObject::connect(box, &QDialog::finished, parent,
                   [closed = std::move(closed)](int /*result*/) { closed(); });
  box->open();
}

}  // namespace vartik
