// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Vartik developers

// What a screen reader gets from the page. Qt 6.4 for WebAssembly draws the windows into one
// canvas and has no accessibility backend, so the browser's accessibility tree would hold an
// unnamed canvas and nothing else. The toolkit's accessibility objects still answer for every
// control, though: this unit reads them and hands the page (page/layer.js) what it needs to
// keep a native element for each control on show, the keyboard focus, and the news for its
// live region, as protocol.json has it. The page owns the elements; the window stays the one
// description of the layout.

#include <emscripten/val.h>

#include <QAccessible>
#include <QApplication>
#include <QCoreApplication>
#include <QEvent>
#include <QLatin1StringView>
#include <QObject>
#include <QPoint>
#include <QRect>
#include <QScreen>
#include <QString>
#include <QTimer>
#include <QWidget>

#include <algorithm>

#include "page_protocol.h"  // generated from protocol.json
#include "ui/notification.h"
#include "ui/platform/web/accessible_page.h"

namespace vartik {

namespace {

using emscripten::val;

// What the page makes of an object. Objects of other roles (the window, a box's button group)
// hand their children to their parent's element.
const char* KindOf(QAccessible::Role role) {
  switch (role) {
    case QAccessible::StaticText:
      return page::kind::kText;
    case QAccessible::EditableText:
      return page::kind::kField;
    case QAccessible::PushButton:
      return page::kind::kButton;
    case QAccessible::AlertMessage:
    case QAccessible::Dialog:
      return page::kind::kDialog;
    default:
      return nullptr;
  }
}

val Text(const QString& text) { return val(text.toStdString()); }

// Follows the windows: after any event that can change what is on show or where the focus is,
// it reads the accessibility objects once the event has been handled, and hands them to the
// page when they differ from what the page has.
class TPageLayer : public QObject {
 public:
  TPageLayer() : QObject(qApp) { qApp->installEventFilter(this); }

  // News told before the page has been handed the last is told with it, after it.
  void Tell(const QString& news) {
    news_ = news_.isEmpty() ? news : news_ + QLatin1Char(' ') + news;
    Schedule();
  }

 protected:
  bool eventFilter(QObject* /*watched*/, QEvent* event) override {
    switch (event->type()) {
      case QEvent::Paint:  // every change of a text, a value or a state is painted
      case QEvent::FocusIn:
      case QEvent::FocusOut:
      case QEvent::Show:
      case QEvent::Hide:
        Schedule();
        break;
      default:
        break;
    }
    return false;
  }

 private:
  void Schedule() {
    if (!scheduled_) {
      scheduled_ = true;
      QTimer::singleShot(0, this, [this] { Publish(); });
    }
  }

  void Publish() {
    scheduled_ = false;
    // The drill's window first, then the boxes it opened.
    QWidgetList shown = QApplication::topLevelWidgets();
    shown.removeIf([](const QWidget* window) { return !window->isVisible(); });
    std::stable_partition(shown.begin(), shown.end(),
                          [](const QWidget* window) { return window->parentWidget() == nullptr; });
    QString digest;
    val windows = val::array();
    for (QWidget* const window : shown) {
      if (QAccessibleInterface* const accessible = QAccessible::queryAccessibleInterface(window)) {
        const QPoint origin = window->screen()->geometry().topLeft();
        val node = Node(accessible, origin, digest);
        if (KindOf(accessible->role()) == nullptr) {
          node.set(page::node::kKind, page::kind::kWindow);  // a box is a dialog
        }
        windows.call<void>("push", node);
      }
    }
    if (digest == published_ && news_.isEmpty()) {
      return;
    }
    published_ = digest;
    val detail = val::object();
    detail.set(page::kAccessibilityWindows, windows);
    // The news goes with the objects it is about, so that the page moves the focus first.
    if (!news_.isEmpty()) {
      detail.set(page::kAccessibilityNews, Text(news_));
      news_.clear();
    }
    val options = val::object();
    options.set("detail", detail);
    val::global("document")
        .call<bool>("dispatchEvent",
                    val::global("CustomEvent").new_(val(page::kAccessibilityEvent), options));
  }

  // The object and what it holds, as the page reads them; DIGEST gets all of it as text.
  static val Node(QAccessibleInterface* accessible, QPoint origin, QString& digest) {
    const QAccessible::State state = accessible->state();
    const QObject* const object = accessible->object();
    // The address names the control for as long as it lives; nothing turns it back into one.
    // NOLINTNEXTLINE(cppcoreguidelines-pro-type-reinterpret-cast)
    const QString id = QString::number(reinterpret_cast<quintptr>(object), 36);
    const char* const kind = KindOf(accessible->role());
    const QString name = accessible->text(QAccessible::Name);
    const QString description = accessible->text(QAccessible::Description);
    const QString value =
        accessible->textInterface() != nullptr ? accessible->text(QAccessible::Value) : QString();
    const QRect rect = accessible->rect().translated(-origin);
    val node = val::object();
    node.set(page::node::kId, Text(id));
    node.set(page::node::kKind, kind != nullptr ? val(kind) : val::null());
    node.set(page::node::kName, Text(name));
    node.set(page::node::kDescription, Text(description));
    node.set(page::node::kValue, Text(value));
    node.set(page::node::kReadOnly, bool(state.readOnly));
    node.set(page::node::kFocused, bool(state.focused));
    node.set(page::node::kX, rect.x());
    node.set(page::node::kY, rect.y());
    node.set(page::node::kWidth, rect.width());
    node.set(page::node::kHeight, rect.height());
    digest +=
        QStringLiteral("%1|%2|%3|%4|%5|%6%7|%8,%9,%10,%11[")
            .arg(id, QLatin1StringView(kind != nullptr ? kind : "-"), name, description, value)
            .arg(state.readOnly ? 'r' : '-')
            .arg(state.focused ? 'f' : '-')
            .arg(rect.x())
            .arg(rect.y())
            .arg(rect.width())
            .arg(rect.height());
    val children = val::array();
    for (int index = 0; index < accessible->childCount(); ++index) {
      QAccessibleInterface* const child = accessible->child(index);
      // Hidden controls are left out of the page as they are left out of the screen. Windows
      // of their own (a message box) are read as windows.
      if (const auto* const widget =
              child != nullptr ? qobject_cast<QWidget*>(child->object()) : nullptr;
          child == nullptr || child->state().invisible ||
          (widget != nullptr && widget->isWindow())) {
        continue;
      }
      children.call<void>("push", Node(child, origin, digest));
    }
    digest += QLatin1Char(']');
    node.set(page::node::kChildren, children);
    return node;
  }

  bool scheduled_ = false;
  QString published_;
  QString news_;
};

// The one layer: made when the web host starts it, and deleted with the application, as its
// child.
TPageLayer* Layer() {
  // NOLINTNEXTLINE(cppcoreguidelines-avoid-non-const-global-variables): the one instance
  static auto* const layer = new TPageLayer;
  return layer;
}

}  // namespace

void StartAccessiblePage() { Layer(); }

bool NewsHasListener() { return true; }

// The page speaks the news through its live region. A message box is a dialog of the page's,
// which screen readers read out, text and all, as it takes the focus: told again, its text
// would be heard twice.
void RaiseNotification(QWidget* source, const QString& text) {
  if (QAccessibleInterface* const accessible = QAccessible::queryAccessibleInterface(source);
      accessible != nullptr && (accessible->role() == QAccessible::AlertMessage ||
                                accessible->role() == QAccessible::Dialog)) {
    return;
  }
  Layer()->Tell(text);
}

}  // namespace vartik
