// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Vartik developers

#include "ui/accessibility.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QApplication>
#include <QFontMetrics>
#include <QLatin1StringView>
#include <QLineEdit>
#include <QLocale>
#include <QPoint>
#include <QRect>
#include <QString>
#include <QStringList>
#include <QTimer>
#include <QWidget>

#include <memory>

#include "ui/notification.h"

namespace vartik {

namespace {

constexpr QLocale::Language kTextLanguage = QLocale::Czech;
constexpr QLocale::Territory kTextTerritory = QLocale::Czechia;

// An edit field as assistive technology sees it: the toolkit's own interface, written out
// again because of one fault. Qt 6.4's line-edit interface reports the text attributes at an
// offset as an empty run (start and end both at the offset). A screen reader that walks the
// runs to split the text by language (Orca does, to read a field that takes the focus)
// steps one character at a time and ends a character short: "50" is read "5". Here the whole
// text is one run, in the program's language.
class TFieldAccessible : public QAccessibleWidget,
                         public QAccessibleTextInterface,
                         public QAccessibleEditableTextInterface {
 public:
  explicit TFieldAccessible(QLineEdit* field)
      : QAccessibleWidget(field, QAccessible::EditableText) {}

  [[nodiscard]] QString text(QAccessible::Text type) const override {
    if (type == QAccessible::Value) {
      return Field()->text();
    }
    return QAccessibleWidget::text(type);
  }

  void setText(QAccessible::Text type, const QString& text) override {
    if (type == QAccessible::Value) {
      Field()->setText(text);
    } else {
      QAccessibleWidget::setText(type, text);
    }
  }

  [[nodiscard]] QAccessible::State state() const override {
    QAccessible::State state = QAccessibleWidget::state();
    state.readOnly = Field()->isReadOnly();
    state.editable = !state.readOnly;
    state.selectableText = true;
    state.passwordEdit = Field()->echoMode() != QLineEdit::Normal;
    return state;
  }

  void* interface_cast(QAccessible::InterfaceType type) override {
    switch (type) {
      case QAccessible::TextInterface:
        return static_cast<QAccessibleTextInterface*>(this);
      case QAccessible::EditableTextInterface:
        return static_cast<QAccessibleEditableTextInterface*>(this);
      default:
        return QAccessibleWidget::interface_cast(type);
    }
  }

  // The fault's cure: one run over the whole text.
  [[nodiscard]] QString attributes(int offset, int* startOffset, int* endOffset) const override {
    const int length = characterCount();
    if (offset < 0 || offset > length) {
      *startOffset = *endOffset = -1;
      return {};
    }
    *startOffset = 0;
    *endOffset = length;
    return QLatin1StringView("language:") + QLocale().bcp47Name() + QLatin1Char(';');
  }

  [[nodiscard]] int characterCount() const override {
    return static_cast<int>(Field()->text().size());
  }
  [[nodiscard]] QString text(int startOffset, int endOffset) const override {
    if (startOffset < 0 || endOffset < startOffset) {
      return {};
    }
    return Field()->text().mid(startOffset, endOffset - startOffset);
  }

  [[nodiscard]] int cursorPosition() const override { return Field()->cursorPosition(); }
  void setCursorPosition(int position) override { Field()->setCursorPosition(position); }

  [[nodiscard]] int selectionCount() const override { return Field()->hasSelectedText() ? 1 : 0; }
  void selection(int selectionIndex, int* startOffset, int* endOffset) const override {
    *startOffset = *endOffset = 0;
    if (selectionIndex == 0 && Field()->hasSelectedText()) {
      *startOffset = static_cast<int>(Field()->selectionStart());
      *endOffset = static_cast<int>(Field()->selectionEnd());
    }
  }
  void addSelection(int startOffset, int endOffset) override {
    setSelection(0, startOffset, endOffset);
  }
  void setSelection(int selectionIndex, int startOffset, int endOffset) override {
    if (selectionIndex == 0) {
      Field()->setSelection(startOffset, endOffset - startOffset);
    }
  }
  void removeSelection(int selectionIndex) override {
    if (selectionIndex == 0) {
      Field()->deselect();
    }
  }

  // The field shows its text in one line from its left edge; it never scrolls, as its
  // text fits.
  [[nodiscard]] QRect characterRect(int offset) const override {
    const QString text = Field()->text();
    if (offset < 0 || offset >= text.size()) {
      return {};
    }
    const QFontMetrics metrics(Field()->font());
    const QRect contents = Field()->contentsRect();
    const QRect local(contents.left() + metrics.horizontalAdvance(text.left(offset)),
                      contents.top(), metrics.horizontalAdvance(text.at(offset)),
                      contents.height());
    return {Field()->mapToGlobal(local.topLeft()), local.size()};
  }
  [[nodiscard]] int offsetAtPoint(const QPoint& point) const override {
    return Field()->cursorPositionAt(Field()->mapFromGlobal(point));
  }
  void scrollToSubstring(int startIndex, int endIndex) override {
    Field()->setCursorPosition(endIndex);
    Field()->setCursorPosition(startIndex);
  }

  void deleteText(int startOffset, int endOffset) override {
    replaceText(startOffset, endOffset, {});
  }
  void insertText(int offset, const QString& text) override { replaceText(offset, offset, text); }
  void replaceText(int startOffset, int endOffset, const QString& text) override {
    if (Field()->isReadOnly() || startOffset < 0 || endOffset < startOffset) {
      return;
    }
    Field()->setText(Field()->text().replace(startOffset, endOffset - startOffset, text));
  }

 private:
  [[nodiscard]] QLineEdit* Field() const { return qobject_cast<QLineEdit*>(widget()); }
};

QAccessibleInterface* FieldInterface(const QString& className, QObject* object) {
  // Asked once for each class the object is an instance of, most derived first.
  auto* const field =
      className == QLatin1StringView("QLineEdit") ? qobject_cast<QLineEdit*>(object) : nullptr;
  return field != nullptr ? new TFieldAccessible(field) : nullptr;
}

}  // namespace

void InstallAccessibility() {
  // The locale is what the toolkit reports as the application's; the fields report it as
  // their text's language.
  QLocale::setDefault(QLocale(kTextLanguage, kTextTerritory));
  QAccessible::installFactory(&FieldInterface);
}

void AnnounceAtFocus(QWidget* window, const QList<QWidget*>& controls) {
  if (!NewsHasListener()) {
    return;
  }
  QStringList parts;
  for (QWidget* const control : controls) {
    if (!control->isVisible()) {
      continue;
    }
    QAccessibleInterface* const accessible = QAccessible::queryAccessibleInterface(control);
    if (accessible == nullptr) {
      continue;
    }
    // A field is told by its name and content, a label by its text.
    QString part = accessible->text(QAccessible::Name).simplified();
    if (const QString value = accessible->text(QAccessible::Value).simplified();
        !value.isEmpty() && accessible->textInterface() != nullptr) {
      part += QLatin1StringView(": ") + value;
    }
    parts.append(part);
  }
  QWidget* const focused = window->focusWidget() != nullptr ? window->focusWidget() : window;
  const QString news = parts.join(QLatin1StringView(". "));
  focused->setAccessibleDescription(news);
  RaiseNotification(focused, news);
  // Told once: the news goes when the focus does, so that coming back to the object (as
  // the window is when a message box closes) does not tell it again.
  auto leaving = std::make_shared<QMetaObject::Connection>();
  *leaving = QObject::connect(qApp, &QApplication::focusChanged, focused,
                              [focused, leaving](const QWidget* old, const QWidget* /*now*/) {
                                if (old == focused) {
                                  focused->setAccessibleDescription({});
                                  QObject::disconnect(*leaving);
                                }
                              });
}

void AnnounceWhenFocused(QWidget* window, const QString& text) {
  if (!NewsHasListener()) {
    return;
  }
  const QString news = text.simplified();  // line breaks are pauses to the ear
  auto arriving = std::make_shared<QMetaObject::Connection>();
  *arriving = QObject::connect(
      qApp, &QApplication::focusChanged, window,
      [window, news, arriving](const QWidget* /*old*/, const QWidget* now) {
        if (now == nullptr || now->window() != window) {
          return;
        }
        QObject::disconnect(*arriving);
        // The toolkit tells of the focus only once this signal has been handled.
        QTimer::singleShot(0, window, [window, news] { RaiseNotification(window, news); });
      });
}

}  // namespace vartik
