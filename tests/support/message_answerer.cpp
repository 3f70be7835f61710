#include "tests/support/message_answerer.h"

#include <QAbstractButton>
#include <QApplication>
#include <QScreen>
#include <QTest>
#include <QWindow>

#include <utility>

namespace vartik {

namespace {

void Answer(QMessageBox& box, TAnswerBy how) {
  switch (how) {
    case TAnswerBy::Return:
      QTest::keyClick(&box, Qt::Key_Return);
      break;
    case TAnswerBy::Escape:
      QTest::keyClick(&box, Qt::Key_Escape);
      break;
    case TAnswerBy::Click: {
      const QList<QAbstractButton*> buttons = box.buttons();
      if (buttons.isEmpty()) {
        qFatal("A message box without a button to click: \"%s\"", qPrintable(box.text()));
      }
      const QAbstractButton* const button = buttons.front();
      QTest::mouseClick(box.windowHandle(), Qt::LeftButton, {},
                        button->mapTo(&box, button->rect().center()));
      break;
    }
  }
}

}  // namespace

TMessageAnswerer::TMessageAnswerer(TAnswerBy answerBy) {
  AnswerBy(answerBy);
  connect(&timer_, &QTimer::timeout, this, &TMessageAnswerer::Poll);
  timer_.start(5);
}

void TMessageAnswerer::AnswerBy(TAnswerBy answerBy) {
  choose_ = [answerBy] { return answerBy; };
}

void TMessageAnswerer::AnswerBy(std::function<TAnswerBy()> choose) { choose_ = std::move(choose); }

std::vector<TMessageAnswerer::TSeen> TMessageAnswerer::Take() { return std::exchange(seen_, {}); }

void TMessageAnswerer::Poll() {
  auto* const box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
  if (box == nullptr || !box->isActiveWindow()) {
    return;
  }
  const QPoint screenCentre = box->screen()->availableGeometry().center();
  TSeen seen{box->windowTitle(),
             box->text(),
             box->icon(),
             static_cast<int>(box->buttons().size()),
             (box->frameGeometry().center() - screenCentre).manhattanLength() <= 2,
             choose_()};
  Answer(*box, seen.AnsweredBy);
  seen.ClosedByTheAnswer = !box->isVisible();
  if (!seen.ClosedByTheAnswer) {
    // Closed all the same, so that a test goes on to report what it found.
    QTest::keyClick(box, Qt::Key_Return);
  }
  seen_.push_back(seen);
}

}  // namespace vartik
