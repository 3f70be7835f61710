// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Vartik developers

#include "ui/whole_pixels.h"

#include <QEvent>
#include <QHash>
#include <QLineEdit>
#include <QObject>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QSize>
#include <QWidget>

#include <cmath>

namespace vartik {

namespace {

// Remembers the layout's sizes, and sizes the controls anew whenever the window is shown, moves
// to another screen, which may have another scale, or its screen changes scale, as the web
// page's does when the page fits the window to a new size of the browser's window.
class TWholeFrames : public QObject {
 public:
  explicit TWholeFrames(QWidget* window) : QObject(window), window_(window) {
    for (QWidget* const control : window->findChildren<QWidget*>()) {
      if (qobject_cast<QPushButton*>(control) != nullptr ||
          qobject_cast<QLineEdit*>(control) != nullptr) {
        // Sizes are recorded once, before the first Apply(), so each later pass starts from the
        // layout's size and growth never adds up across screens.
        layoutSizes_.insert(control, control->size());
      }
    }
    window->installEventFilter(this);
    Apply();
  }

  bool eventFilter(QObject* watched, QEvent* event) override {
    if (watched == window_ &&
        (event->type() == QEvent::Show || event->type() == QEvent::ScreenChangeInternal)) {
      Follow(window_->screen());
      Apply();
    }
    return QObject::eventFilter(watched, event);
  }

 private:
  // A scale set for a screen comes with a change of its geometry: the new size of the page's
  // canvas is what the web host sets the scale from. Queued, the sizes are taken once whoever
  // set the scale in answer to the change has done so.
  void Follow(QScreen* screen) {
    if (screen == followed_) {
      return;
    }
    if (followed_ != nullptr) {
      disconnect(followed_, nullptr, this, nullptr);
    }
    followed_ = screen;
    if (screen != nullptr) {
      connect(screen, &QScreen::geometryChanged, this, &TWholeFrames::Apply, Qt::QueuedConnection);
    }
  }

  void Apply() {
    const qreal ratio = window_->devicePixelRatioF();
    for (auto it = layoutSizes_.cbegin(); it != layoutSizes_.cend(); ++it) {
      it.key()->resize(WholeOnScreen(it.value().width(), ratio),
                       WholeOnScreen(it.value().height(), ratio));
    }
  }

  QWidget* window_;
  QPointer<QScreen> followed_;
  // Keys are plain pointers: a recorded control must live as long as the window.
  QHash<QWidget*, QSize> layoutSizes_;
};

}  // namespace

int WholeOnScreen(int size, double ratio) {
  // At quarter steps of scale, one of four consecutive sizes is a multiple of 4 and so whole: 25
  // at 1.25 gives 31.25, 32.5, 33.75, then 35, so 28 is returned.
  constexpr int kMostGrowth = 3;
  constexpr double kTolerance = 1e-6;
  for (int candidate = size; candidate <= size + kMostGrowth; ++candidate) {
    const double onScreen = candidate * ratio;
    if (std::abs(onScreen - std::round(onScreen)) < kTolerance) {
      return candidate;
    }
  }
  return size;
}

// The window owns the filter and deletes it. Call this once the controls exist with their layout
// sizes; later ones are not picked up.
void KeepFramesWhole(QWidget* window) { new TWholeFrames(window); }

}  // namespace vartik
