// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Vartik developers

// What a screen reader gets from the page. Qt 6.4 for WebAssembly draws the windows into one
// canvas and has no accessibility backend, so the browser's accessibility tree would hold an
// unnamed canvas and nothing else. The toolkit's accessibility objects still answer for every
// control, though: this unit reads them and hands the page (page/layer.js) what it needs to
// keep a native element for each control on show, the keyboard focus, and the news for its
// live region, as protocol.json has it. The page owns the elements; the window stays the one
// description of the layout.

#include <emscripten/bind.h>
#include <emscripten/val.h>

#include <QAccessible>
#include <QApplication>
#include <QCoreApplication>
#include <QEvent>
#include <QHash>
#include <QLatin1StringView>
#include <QObject>
#include <QPoint>
#include <QPointer>
#include <QRect>
#include <QScreen>
#include <QString>
#include <QTimer>
#include <QWidget>

#include <algorithm>
#include <string>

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

// The object's action interface, where it has one and the action ACTION.
QAccessibleActionInterface* Actions(QWidget* control, const QString& action) {
  QAccessibleInterface* const accessible = QAccessible::queryAccessibleInterface(control);
  QAccessibleActionInterface* const actions =
      accessible != nullptr ? accessible->actionInterface() : nullptr;
  return actions != nullptr && actions->actionNames().contains(action) ? actions : nullptr;
}

// Follows the windows: after any event that can change what is on show or where the focus is,
// it reads the accessibility objects once the event has been handled, and hands them to the
// page when they differ from what the page has. Takes the page's calls on the controls it
// handed it: a screen reader's press and move of the focus.
class TPageLayer : public QObject {
 public:
  TPageLayer() : QObject(qApp) { qApp->installEventFilter(this); }

  // As a click on the button does: the focus goes to it first, which may run the entry's check
  // on leaving the entry, and a box that the check opens drops the press.
  void Press(const QString& id) {
    QWidget* const control = Control(id);
    QAccessibleActionInterface* const actions =
        control != nullptr ? Actions(control, QAccessibleActionInterface::pressAction()) : nullptr;
    if (actions == nullptr) {
      return;
    }
    const QWidget* const modal = QApplication::activeModalWidget();
    if (!control->hasFocus() && (control->focusPolicy() & Qt::ClickFocus) == Qt::ClickFocus) {
      control->setFocus(Qt::MouseFocusReason);
      if (QApplication::activeModalWidget() != modal) {
        return;
      }
    }
    actions->doAction(QAccessibleActionInterface::pressAction());
  }

  // As a screen reader's move of the focus on the desktop, with the checks of any move.
  void Focus(const QString& id) {
    QWidget* const control = Control(id);
    if (QAccessibleActionInterface* const actions =
            control != nullptr ? Actions(control, QAccessibleActionInterface::setFocusAction())
                               : nullptr;
        actions != nullptr && !control->hasFocus()) {
      actions->doAction(QAccessibleActionInterface::setFocusAction());
    }
    // Where the focus did not go there (a box blocks the control's window), the page has the
    // windows again, unchanged, so that it puts its focus back on the program's: else a reader
    // would read one control while the keys went to another.
    if (control == nullptr || !control->hasFocus()) {
      published_.clear();
      Schedule();
    }
  }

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
      case QEvent::Move:  // not always painted: a window that a box blocks, moved with the canvas
      case QEvent::Resize:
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

  // The control the page knows by ID, while it is on show and takes input: none in a window
  // that a box blocks, as a click could not reach it either.
  QWidget* Control(const QString& id) const {
    QWidget* const control = qobject_cast<QWidget*>(controls_.value(id).data());
    const QWidget* const modal = QApplication::activeModalWidget();
    if (control == nullptr || !control->isVisible() || !control->isEnabled() ||
        (modal != nullptr && control->window() != modal)) {
      return nullptr;
    }
    return control;
  }

  void Publish() {
    scheduled_ = false;
    controls_.clear();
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
        val node = Node(accessible, origin, digest, controls_);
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

  // The object and what it holds, as the page reads them; DIGEST gets all of it as text, and
  // CONTROLS each object by its id.
  static val Node(QAccessibleInterface* accessible, QPoint origin, QString& digest,
                  QHash<QString, QPointer<QObject>>& controls) {
    const QAccessible::State state = accessible->state();
    QObject* const object = accessible->object();
    // The address names the control for as long as it lives; the page's calls find it by the
    // name in CONTROLS, never by turning the name back into an address.
    // NOLINTNEXTLINE(cppcoreguidelines-pro-type-reinterpret-cast)
    const QString id = QString::number(reinterpret_cast<quintptr>(object), 36);
    controls.insert(id, object);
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
    // The form marks the window's heading with its level, for the page alone: the desktop's
    // screen readers have the window's title.
    const int level = object != nullptr ? object->property("headingLevel").toInt() : 0;
    node.set(page::node::kLevel, level);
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
      children.call<void>("push", Node(child, origin, digest, controls));
    }
    digest += QLatin1Char(']');
    node.set(page::node::kChildren, children);
    return node;
  }

  bool scheduled_ = false;
  QString published_;
  QString news_;
  QHash<QString, QPointer<QObject>> controls_;  // what the page was last handed, by id
};

// The one layer: made when the web host starts it, and deleted with the application, as its
// child.
TPageLayer* Layer() {
  // NOLINTNEXTLINE(cppcoreguidelines-avoid-non-const-global-variables): the one instance
  static auto* const layer = new TPageLayer;
  return layer;
}

void PressControl(const std::string& id) { Layer()->Press(QString::fromStdString(id)); }

void FocusControl(const std::string& id) { Layer()->Focus(QString::fromStdString(id)); }

}  // namespace

// The page's calls, as functions of the program's module.
EMSCRIPTEN_BINDINGS(vartik_page) {
  emscripten::function(page::kPressCall, &PressControl);
  emscripten::function(page::kFocusCall, &FocusControl);
}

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
