#include "message_answerer.h"

#include <QAbstractButton>
#include <QApplication>
#include <QScreen>
#include <QTest>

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
  const QPoint screenCentre = box->screen()->availableGeometry().center();
  seen_.push_back({box->windowTitle(), box->text(), box->icon(),
                   static_cast<int>(box->buttons().size()),
                   (box->frameGeometry().center() - screenCentre).manhattanLength() <= 2});
  QTest::keyClick(box, Qt::Key_Return);
}

}  // namespace vartik
