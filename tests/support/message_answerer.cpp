// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Vartik developers

#include "tests/support/message_answerer.h"

#include <QAbstractButton>
#include <QApplication>
#include <QScreen>
#include <QTest>
#include <QWindow>

#include <algorithm>
#include <utility>

namespace vartik {

namespace {

void Answer(QMessageBox& box, TMessageAnswerer::TAnswer answer) {
  switch (answer) {
    case TMessageAnswerer::TAnswer::Return:
      QTest::keyClick(&box, Qt::Key_Return);
      break;
    case TMessageAnswerer::TAnswer::Escape:
      QTest::keyClick(&box, Qt::Key_Escape);
      break;
    case TMessageAnswerer::TAnswer::Click: {
      const QList<QAbstractButton*> buttons = box.buttons();
      if (buttons.isEmpty()) {
        qFatal("A message box without a button to click: \"%s\"", qPrintable(box.text()));
      }
      // Through the box's window, as the platform delivers a real click.
      const QAbstractButton* const button = buttons.constFirst();
      QTest::mouseClick(box.windowHandle(), Qt::LeftButton, {},
                        button->mapTo(&box, button->rect().center()));
      break;
    }
  }
}

}  // namespace

TMessageAnswerer::TMessageAnswerer() {
  AnswerBy(TAnswer::Return);
  connect(&timer_, &QTimer::timeout, this, &TMessageAnswerer::Poll);
  timer_.start(5);
}

void TMessageAnswerer::AnswerBy(TAnswer answer) {
  choose_ = [answer] { return answer; };
}

void TMessageAnswerer::AnswerBy(std::function<TAnswer()> choose) { choose_ = std::move(choose); }

std::vector<TMessageAnswerer::TSeen> TMessageAnswerer::Take() {
  // The program does not wait for a box to close, so the box an action opened may still be
  // open when the action returns: it is answered first, as a user would before going on.
  // A box that stays open is for the caller to find (activeModalWidget); one that closed has
  // queued the window's activation and the focus coming back, which are delivered too, so that
  // the next action finds the window as a user would.
  if (QApplication::activeModalWidget() != nullptr &&
      QTest::qWaitFor([] { return QApplication::activeModalWidget() == nullptr; })) {
    QCoreApplication::processEvents();
  }
  return std::exchange(seen_, {});
}

void TMessageAnswerer::Poll() {
  auto* const box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
  if (box == nullptr || !box->isActiveWindow()) {
    return;
  }
  if (box == last_ && !seen_.empty()) {
    ++seen_.back().Answers;  // the last answer did not close it
  } else {
    const QPoint screenCentre = box->screen()->availableGeometry().center();
    seen_.push_back(
        {box->windowTitle(), box->text(), box->icon(), static_cast<int>(box->buttons().size()),
         (box->frameGeometry().center() - screenCentre).manhattanLength() <= 2, choose_(), 1});
    last_ = box;
  }
  mostAnswers_ = std::max(mostAnswers_, seen_.back().Answers);
  Answer(*box, seen_.back().AnsweredBy);
}

}  // namespace vartik
