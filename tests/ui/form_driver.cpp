/*
 * Plays the form through simulated mouse and keyboard input: OpenForm creates the form the other
 * methods use, StartWith begins a round, and Answer then reads the expected quotient from the
 * form's state.
 */
#include "form_driver.h"

#include <QTest>

namespace vartik {

DayClock SteppingClock() {
  // The first call gives 2000, the next 3000, independent of real time.
  return [tick = MillisecondsOfDay{1000}]() mutable { return tick += 1000; };
}

void TFormDriver::OpenForm() {
  form_ = std::make_unique<TForm1>(SteppingClock());
  form_->show();
  form_->activateWindow();
}

void TFormDriver::Click(QWidget* control) const {
  QTest::mouseClick(form_->windowHandle(), Qt::LeftButton, {},
                    control->mapTo(form_.get(), control->rect().center()));
}

void TFormDriver::EnterLargestDividend(const QString& text) const {
  FocusEntry();
  // Typing then replaces the old entry instead of adding to it.
  Edit(1)->selectAll();
  QTest::keyClicks(Edit(1), text);
}

void TFormDriver::FocusEntry() const {
  Edit(1)->setFocus();
  QTRY_VERIFY(Edit(1)->hasFocus());
}

void TFormDriver::StartWith(const QString& largestDividend) const {
  EnterLargestDividend(largestDividend);
  Click(Button(1));
  QVERIFY(Label(4)->isVisible());
}

void TFormDriver::Answer(bool right) const {
  const auto& state = form_->ExerciseState();
  // A wrong answer is one too high: 8 where 7 is expected.
  QTest::keyClicks(Edit(2), QString::number(state.ExpectedQuotient + (right ? 0 : 1)));
  Click(Button(3));
}

}  // namespace vartik
