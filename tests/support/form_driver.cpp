// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Vartik developers

#include "tests/support/form_driver.h"

#include <QPixmap>
#include <QScreen>
#include <QTest>
#include <QtGlobal>

#include <cstddef>
#include <utility>

namespace vartik {

namespace {

// Turns each step of a drill into mouse and key events on one form. OpenForm must come first: it
// creates the form and fills the three pointer arrays that the numbered accessors read, and the
// clicks go through the form's native window. StartWith builds on EnterLargestDividend, which
// builds on FocusEntry, so a failure low down comes back as false.
template <typename T, std::size_t N>
void FindAll(const TForm1& form, const char* kind, std::array<T*, N>& controls) {
  for (std::size_t i = 0; i < N; ++i) {
    // Names count from 1 and slots from 0, so slot 0 holds Edit1.
    const QString name = QString::fromLatin1(kind) + QString::number(i + 1);
    controls.at(i) = form.findChild<T*>(name);
    if (controls.at(i) == nullptr) {
      qFatal("The window has no %s named %s", T::staticMetaObject.className(), qPrintable(name));
    }
  }
}

template <typename T, std::size_t N>
T* At(const std::array<T*, N>& controls, const char* kind, int number) {
  // The first slot is null exactly while no form is open, since FindAll stops the program rather
  // than leave a gap.
  if (number < 1 || static_cast<std::size_t>(number) > N || controls.at(0) == nullptr) {
    qFatal("No %s%d: the window has %s1 to %s%d and must be open", kind, number, kind, kind,
           static_cast<int>(N));
  }
  return controls.at(static_cast<std::size_t>(number - 1));
}

}  // namespace

void TFormDriver::OpenForm(DayClock clock) {
  form_ = std::make_unique<TForm1>(std::move(clock));
  FindAll(*form_, "Edit", edits_);
  FindAll(*form_, "Button", buttons_);
  FindAll(*form_, "Label", labels_);
  form_->show();
  form_->activateWindow();
}

void TFormDriver::CloseForm() {
  // The form owns the controls, so these pointers would dangle after the reset; nulled, they make
  // At stop the program instead.
  edits_ = {};
  buttons_ = {};
  labels_ = {};
  form_.reset();
}

QWidget* TFormDriver::Control(const QString& name) const {
  auto* const control = form_ != nullptr ? form_->findChild<QWidget*>(name) : nullptr;
  if (control == nullptr) {
    qFatal("The window is not open or has no control named %s", qPrintable(name));
  }
  return control;
}

QLineEdit* TFormDriver::Edit(int number) const { return At(edits_, "Edit", number); }
QPushButton* TFormDriver::Button(int number) const { return At(buttons_, "Button", number); }
QLabel* TFormDriver::Label(int number) const { return At(labels_, "Label", number); }

void TFormDriver::Click(QWidget* control, Qt::MouseButton button) const {
  // The event is sent to the window, so the control's centre has to be given in the form's
  // coordinates.
  ClickAt(control->mapTo(form_.get(), control->rect().center()), button);
}

void TFormDriver::ClickAt(QPoint point, Qt::MouseButton button) const {
  QTest::mouseClick(form_->windowHandle(), button, {}, point);
}

bool TFormDriver::EnterLargestDividend(const QString& text) const {
  if (!FocusEntry()) {
    return false;
  }
  EntryField()->selectAll();
  QTest::keyClicks(EntryField(), text);
  return true;
}

bool TFormDriver::FocusEntry() const {
  EntryField()->setFocus();
  // Focus arrives only once the window is active, which can take a few events; waiting here runs
  // the event loop until then or until the time runs out.
  if (!QTest::qWaitFor([this] { return EntryField()->hasFocus(); })) {
    qWarning("The largest-dividend field did not take the focus");
    return false;
  }
  return true;
}

bool TFormDriver::StartWith(const QString& largestDividend) const {
  if (!EnterLargestDividend(largestDividend)) {
    return false;
  }
  Click(PokracujButton());
  if (!ProblemLabel()->isVisible()) {
    qWarning("Pokračuj with %s dealt no problem", qPrintable(largestDividend));
    return false;
  }
  return true;
}

void TFormDriver::Answer(bool right) const {
  const auto& state = form_->ExerciseState();
  // With an expected quotient of 7 this types 7 when right and 8 when wrong.
  QTest::keyClicks(AnswerField(), QString::number(state.ExpectedQuotient + (right ? 0 : 1)));
  Click(OkButton());
}

bool TFormDriver::SaveAsShown(const QString& path) const {
  QTest::qWait(200);
  const QPoint origin = form_->mapToGlobal(QPoint(0, 0));
  return form_->screen()
      ->grabWindow(0, origin.x(), origin.y(), form_->width(), form_->height())
      .save(path);
}

}  // namespace vartik
