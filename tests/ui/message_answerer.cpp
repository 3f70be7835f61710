/*
 * Polls on a 5 ms timer for an active modal message box, records what it shows, then sends it one
 * key press or click. A later tick that finds the same box still active raises its answer count
 * and answers again. Take() empties the records but leaves the highest count standing.
 */
#include "message_answerer.h"

#include <QAbstractButton>
#include <QApplication>
#include <QScreen>
#include <QTest>
#include <QWindow>

#include <algorithm>
#include <utility>

namespace vartik {

TMessageAnswerer::TMessageAnswerer() {
  connect(&timer_, &QTimer::timeout, this, &TMessageAnswerer::Poll);
  timer_.start(5);
}

std::vector<TMessageAnswerer::TSeen> TMessageAnswerer::Take() { return std::exchange(seen_, {}); }

void TMessageAnswerer::Poll() {
  auto* const box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
  if (box == nullptr || !box->isActiveWindow()) {
    return;
  }
  // After Take() the list may be empty with the box still open; back() needs an element, so the
  // box is recorded anew.
  if (box == last_ && !seen_.empty()) {
    ++seen_.back().Answers;  // the last answer did not close it
  } else {
    const QPoint screenCentre = box->screen()->availableGeometry().center();
    // Read before answering, as the answer may close the box. An offset of (1, 1) counts as
    // centred, (2, 1) does not.
    seen_.push_back({box->windowTitle(), box->text(), box->icon(),
                     static_cast<int>(box->buttons().size()),
                     (box->frameGeometry().center() - screenCentre).manhattanLength() <= 2, 1});
    last_ = box;
  }
  mostAnswers_ = std::max(mostAnswers_, seen_.back().Answers);
  switch (answer_) {
    case TAnswer::Return:
      QTest::keyClick(box, Qt::Key_Return);
      break;
    case TAnswer::Escape:
      QTest::keyClick(box, Qt::Key_Escape);
      break;
    case TAnswer::Click: {
      // Through the box's window, as the platform delivers a real click.
      const QAbstractButton* const ok = box->buttons().constFirst();
      QTest::mouseClick(box->windowHandle(), Qt::LeftButton, {},
                        ok->mapTo(box, ok->rect().center()));
      break;
    }
  }
}

}  // namespace vartik
