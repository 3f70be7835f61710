// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Vartik developers

#include <emscripten/bind.h>
#include <emscripten/val.h>

#include <QtGui/private/qhighdpiscaling_p.h>
#include <qpa/qplatformscreen.h>
#include <QApplication>
#include <QBackingStore>
#include <QEvent>
#include <QFont>
#include <QFontDatabase>
#include <QMouseEvent>
#include <QObject>
#include <QRect>
#include <QScreen>
#include <QSize>
#include <QTimer>
#include <QWidget>
#include <QtGlobal>

#include <algorithm>

#include "page_protocol.h"  // generated from protocol.json
#include "ui/host.h"
#include "ui/platform/web/accessible_page.h"

namespace vartik {

namespace {

// Every window drawn anew at the device pixels a layout pixel now has. Where they change and
// the window keeps its size in layout pixels, the toolkit is told nothing: its backing stores
// would keep the old ratio's pixels (the window drawn smaller than the canvas, or garbled at
// twice as many), only what changes since drawn again.
void DrawAnew() {
  for (QWidget* const shown : QApplication::topLevelWidgets()) {
    if (shown->isVisible() && shown->backingStore() != nullptr) {
      shown->backingStore()->resize(shown->size());
      shown->update();
    }
  }
}

// A new device pixel ratio at the same size of the canvas (a zoom, another screen, a tablet's
// emulation) reaches the toolkit only as the visual viewport's resize, whose handler gives the
// canvas its new pixels: the windows are drawn anew after it (this handler comes later), and
// once more when the toolkit has handled what it queued.
void DrawAnewAfter(emscripten::val /*event*/) {
  DrawAnew();
  QTimer::singleShot(0, qApp, &DrawAnew);
}

// Draws the window's layout at the scale the page gives it: the page sizes the canvas to the
// layout times the scale that fits the browser's viewport (page/fit.js), and the toolkit then
// measures, draws and takes the pointer in the layout's own pixels, at the screen's full
// sharpness (or, on a screen with fewer device pixels than the layout, at one a layout pixel,
// which the page has the browser shrink). Qt 6.4 has no public scale for one screen; the
// per-screen factor is the one that QT_SCREEN_SCALE_FACTORS sets at start, here set again
// whenever the canvas changes size.
void FitLayout(QWidget& window, QSize layout) {
  QScreen* const screen = window.screen();
  if (screen == nullptr || screen->handle() == nullptr || layout.isEmpty()) {
    return;
  }
  const QSize canvas = screen->handle()->geometry().size();  // CSS pixels
  if (canvas.isEmpty()) {
    return;
  }
  const qreal scale =
      std::min(qreal(canvas.width()) / layout.width(), qreal(canvas.height()) / layout.height());
  const bool rescaled = !qFuzzyCompare(QHighDpiScaling::factor(screen), scale);
  if (rescaled) {
    QHighDpiScaling::setScreenFactor(screen, scale);
  }
  // The widget learns its size only from a resize: the canvas in layout pixels, now the
  // layout's size whatever the scale. The screen's own geometry rounds otherwise, and a window
  // larger than the canvas would hang over its edge.
  window.setGeometry(QRect(screen->geometry().topLeft(),
                           QSize(qRound(canvas.width() / scale), qRound(canvas.height() / scale))));
  // Below the layout's size the page's ratio and this scale change together, and a window that
  // stays at its size in layout pixels is told nothing.
  if (rescaled) {
    DrawAnew();
  }
}

// The page brings up the on-screen keyboard where a tap leads to a field (the answer field
// after "Pokračuj" and "Další příklad" too), and hands its keys to the canvas. It is told
// within the tap's own handler, where a browser lets a page open its keyboard.
void TellKeyboard(bool open) {
  using emscripten::val;
  val detail = val::object();
  detail.set("detail", open);
  val::global("document")
      .call<void>("dispatchEvent",
                  val::global("CustomEvent").new_(val(page::kKeyboardEvent), detail));
}

bool TakesText(const QWidget* widget) {
  return widget != nullptr && widget->testAttribute(Qt::WA_InputMethodEnabled);
}

// Tells the page where the window's focus goes, and when a tap on a field asks for the
// keyboard, as the toolkit's own fields ask for an input panel, also where the field had the
// focus already.
class TKeyboardRequests : public QObject {
 public:
  explicit TKeyboardRequests(QWidget* window) : QObject(window) {
    qApp->installEventFilter(this);
    connect(qApp, &QApplication::focusChanged, this,
            [](QWidget*, QWidget* now) { TellKeyboard(TakesText(now)); });
  }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    const auto* const release =
        event->type() == QEvent::MouseButtonRelease ? dynamic_cast<QMouseEvent*>(event) : nullptr;
    if (release != nullptr && release->button() == Qt::LeftButton &&
        TakesText(qobject_cast<QWidget*>(watched))) {
      TellKeyboard(true);
    }
    return QObject::eventFilter(watched, event);
  }
};

}  // namespace

EMSCRIPTEN_BINDINGS(vartik_host) { emscripten::function("vartikDrawAnew", &DrawAnewAfter); }

void PrepareProcess() {
  // Qt 6.4's own on-screen keyboard support works in Android's browser alone: on an iPad it
  // loses every key after the first, and elsewhere it opens nothing. The page does it instead.
  qputenv("QT_IM_MODULE", "none");
}

void PrepareHost() {
  // Liberation Sans has Arial's metrics, so every text keeps the room the layout gives it; on
  // Linux fontconfig makes the same substitution. The page carries it cut to the drill's
  // characters, under a name of its own, which stands in for every family the layout names.
  // It is every other text's font too (the message box's): the page brings no other.
  QFontDatabase::addApplicationFont(QStringLiteral(":/fonts/VartikSans-Regular.ttf"));
  QFontDatabase::addApplicationFont(QStringLiteral(":/fonts/VartikSans-Bold.ttf"));
  const QString family = QStringLiteral("Vartik Sans");
  for (const char* const named : {"Arial", "Arial Black", "Liberation Sans", "MS Sans Serif"}) {
    QFont::insertSubstitution(QString::fromLatin1(named), family);
  }
  QApplication::setFont(QFont(family));
  StartAccessiblePage();
}

void ShowInHost(QWidget& window) {
  new TKeyboardRequests(&window);  // the window owns it
  const QSize layout = window.size();
  FitLayout(window, layout);
  window.showFullScreen();
  if (QScreen* const screen = window.screen()) {
    // The page resizes the canvas when the viewport changes (a turned tablet).
    QObject::connect(screen, &QScreen::geometryChanged, &window,
                     [&window, layout] { FitLayout(window, layout); });
  }
  const emscripten::val viewport = emscripten::val::global("window")["visualViewport"];
  if (!viewport.isUndefined()) {
    viewport.call<void>("addEventListener", emscripten::val("resize"),
                        emscripten::val::module_property("vartikDrawAnew"));
  }
}

void HostEnded() {
  using emscripten::val;
  val::global("document")
      .call<void>("dispatchEvent", val::global("CustomEvent").new_(val(page::kEndedEvent)));
}

}  // namespace vartik
