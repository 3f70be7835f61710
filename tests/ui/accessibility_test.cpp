// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Vartik developers

#include <private/qguiapplication_p.h>
#include <qpa/qplatformaccessibility.h>
#include <qpa/qplatformintegration.h>
#include <qpa/qwindowsysteminterface.h>
#include <QAccessible>
#include <QApplication>
#include <QLocale>
#include <QPointer>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QTest>
#include <QWindow>

#include <algorithm>
#include <vector>

#include "tests/support/form_driver.h"
#include "tests/support/message_answerer.h"

namespace vartik {
namespace {

// What the toolkit told assistive technology, as a screen reader would receive it.
struct TAccessibleEvent {
  QPointer<QObject> Object;
  QAccessible::Event Type;
  bool ObjectVisible = false;
};

std::vector<TAccessibleEvent>& RecordedEvents() {
  static std::vector<TAccessibleEvent> events;
  return events;
}

void RecordEvent(QAccessibleEvent* event) {
  const auto* const widget = qobject_cast<QWidget*>(event->object());
  RecordedEvents().push_back(
      {event->object(), event->type(), widget != nullptr && widget->isVisible()});
}

}  // namespace

class AccessibilityTest : public QObject, protected TFormDriver {
  Q_OBJECT

 private slots:
  void initTestCase();
  void init();
  void cleanup();

  void everyControlHasARoleAndACzechName_data();
  void everyControlHasARoleAndACzechName();
  void answerFieldIsDescribedByTheProblemOnShow();
  void verdictIsAlertedAndScoreLineRenamed_data();
  void verdictIsAlertedAndScoreLineRenamed();
  void verdictIsToldOnceThroughTheFocusedWindow_data();
  void verdictIsToldOnceThroughTheFocusedWindow();
  void nextProblemFocusesTheAnswerBeforeClearingIt();
  void focusToldLastAfterABoxIsTheEntry_data();
  void focusToldLastAfterABoxIsTheEntry();
  void fieldTextReadByAttributeRunsIsWhole_data();
  void fieldTextReadByAttributeRunsIsWhole();
  void aWholeDrillWithKeysOnly();

 private:
  // Events of one type on one object since the last Take.
  static int Count(const QObject* object, QAccessible::Event type);
  // Presses keys the way the platform delivers them: to the window, which routes them.
  void Keys(const QString& text) const;
  void Key(Qt::Key key) const { QTest::keyClick(form_->windowHandle(), key); }

  QAccessible::UpdateHandler previousHandler_ = nullptr;
};

void AccessibilityTest::initTestCase() {
  // The toolkit tells assistive technology nothing until one listens; this stands in for
  // a screen reader registering.
  QPlatformAccessibility* const platform =
      QGuiApplicationPrivate::platformIntegration()->accessibility();
  if (platform == nullptr) {
    QSKIP("this platform has no accessibility");
  }
  platform->setActive(true);
}

void AccessibilityTest::init() {
  RecordedEvents().clear();
  previousHandler_ = QAccessible::installUpdateHandler(&RecordEvent);
  OpenForm();
  QVERIFY(QTest::qWaitForWindowActive(form_.get()));
}

void AccessibilityTest::cleanup() {
  CloseForm();
  QAccessible::installUpdateHandler(previousHandler_);
}

int AccessibilityTest::Count(const QObject* object, QAccessible::Event type) {
  return static_cast<int>(std::count_if(
      RecordedEvents().begin(), RecordedEvents().end(),
      [&](const TAccessibleEvent& event) { return event.Object == object && event.Type == type; }));
}

void AccessibilityTest::Keys(const QString& text) const {
  for (const QChar character : text) {
    QTest::keyClick(form_->windowHandle(), character.toLatin1());
  }
}

void AccessibilityTest::everyControlHasARoleAndACzechName_data() {
  QTest::addColumn<QString>("control");
  QTest::addColumn<QAccessible::Role>("role");
  QTest::addColumn<QString>("name");  // blanks at either end are not spoken
  QTest::newRow("window") << "Form1" << QAccessible::Client << "Vartik";
  QTest::newRow("heading") << "Label1" << QAccessible::StaticText << "Vartik celých čísel";
  QTest::newRow("description")
      << "Label2" << QAccessible::StaticText
      << "Program slouží k procvičování vartik celých čísel jednociferným dělitelem. Uživatel "
         "si na začátku sám určí, velikost největšího dělence.";
  QTest::newRow("prompt") << "Label3" << QAccessible::StaticText << "Zadej, největšího dělence:";
  QTest::newRow("entry, by its prompt")
      << "Edit1" << QAccessible::EditableText << "Zadej, největšího dělence:";
  QTest::newRow("problem") << "Label4" << QAccessible::StaticText << "";  // as dealt
  QTest::newRow("answer") << "Edit2" << QAccessible::EditableText << "Výsledek příkladu";
  QTest::newRow("right") << "Label5" << QAccessible::StaticText << "Správně";
  QTest::newRow("wrong") << "Label6" << QAccessible::StaticText << "Chyba";
  QTest::newRow("right result") << "Edit3" << QAccessible::EditableText << "Správný výsledek";
  QTest::newRow("score") << "Label7" << QAccessible::StaticText
                         << "Počet příkladů: 0  Počet chyb: 0";
  QTest::newRow("Pokračuj") << "Button1" << QAccessible::Button << "Pokračuj";
  QTest::newRow("Konec") << "Button2" << QAccessible::Button << "Konec";
  QTest::newRow("OK") << "Button3" << QAccessible::Button << "OK";
  QTest::newRow("Další příklad") << "Button4" << QAccessible::Button << "Další příklad";
}

void AccessibilityTest::everyControlHasARoleAndACzechName() {
  QFETCH(QString, control);
  QFETCH(QAccessible::Role, role);
  QFETCH(QString, name);
  QVERIFY(StartWith("50"));
  QObject* const object = control == "Form1" ? form_.get() : form_->findChild<QWidget*>(control);
  QVERIFY(object != nullptr);
  QAccessibleInterface* const interface = QAccessible::queryAccessibleInterface(object);
  QVERIFY(interface != nullptr && interface->isValid());
  QCOMPARE(interface->role(), role);
  // The problem depends on the seed; only its shape is fixed.
  const QString spoken = interface->text(QAccessible::Name).trimmed();
  if (control == "Label4") {
    QVERIFY2(QRegularExpression("^\\d+ : \\d+ =$").match(spoken).hasMatch(), qPrintable(spoken));
  } else {
    QCOMPARE(spoken, name);
  }
  // Reachable from the window, where a screen reader starts to look.
  if (object != form_.get()) {
    QAccessibleInterface* const window = QAccessible::queryAccessibleInterface(form_.get());
    QVERIFY(window->indexOfChild(interface) >= 0);
    QCOMPARE(interface->parent(), window);
  }
}

void AccessibilityTest::answerFieldIsDescribedByTheProblemOnShow() {
  QAccessibleInterface* const answer = QAccessible::queryAccessibleInterface(Edit(2));
  QVERIFY(StartWith("50"));
  const QString first = answer->text(QAccessible::Description);
  QCOMPARE(first, Label(4)->text().trimmed());
  QVERIFY(Count(Edit(2), QAccessible::DescriptionChanged) >= 1);

  Answer(true);
  RecordedEvents().clear();
  Click(Button(4));
  QVERIFY(answer->text(QAccessible::Description) != first);
  QCOMPARE(answer->text(QAccessible::Description), Label(4)->text().trimmed());
  QCOMPARE(Count(Edit(2), QAccessible::DescriptionChanged), 1);
}

void AccessibilityTest::verdictIsAlertedAndScoreLineRenamed_data() {
  QTest::addColumn<bool>("right");
  QTest::newRow("right") << true;
  QTest::newRow("wrong") << false;
}

void AccessibilityTest::verdictIsAlertedAndScoreLineRenamed() {
  QFETCH(bool, right);
  QVERIFY(StartWith("50"));
  QVERIFY(Count(Label(7), QAccessible::NameChanged) >= 1);
  QCOMPARE(Count(Label(5), QAccessible::Alert) + Count(Label(6), QAccessible::Alert), 0);

  RecordedEvents().clear();
  Answer(right);
  const QLabel* const shown = Label(right ? 5 : 6);
  const QLabel* const hidden = Label(right ? 6 : 5);
  QCOMPARE(Count(shown, QAccessible::Alert), 1);
  QCOMPARE(Count(hidden, QAccessible::Alert), 0);
  const auto alert =
      std::find_if(RecordedEvents().begin(), RecordedEvents().end(),
                   [](const TAccessibleEvent& event) { return event.Type == QAccessible::Alert; });
  QVERIFY2(alert->ObjectVisible, "an alert on a hidden label is not spoken");
  QCOMPARE(Count(Label(7), QAccessible::NameChanged), 1);

  // The next problem takes the verdict away without a word.
  RecordedEvents().clear();
  Click(Button(4));
  QCOMPARE(Count(shown, QAccessible::Alert), 0);
}

void AccessibilityTest::verdictIsToldOnceThroughTheFocusedWindow_data() {
  QTest::addColumn<bool>("right");
  QTest::addColumn<QString>("told");  // the news, with the right result for "{result}"
  QTest::newRow("right") << true << "Správně. Počet příkladů: 1 Počet chyb: 0";
  QTest::newRow("wrong") << false
                         << "Chyba. Správný výsledek: {result}. Počet příkladů: 1 Počet chyb: 1";
}

// The focus rests on the window after judging, so the window's description carries what
// appeared; a screen reader speaks a focused object's changed description.
void AccessibilityTest::verdictIsToldOnceThroughTheFocusedWindow() {
  QFETCH(bool, right);
  QFETCH(QString, told);
  QVERIFY(StartWith("50"));
  told.replace("{result}", QString::number(form_->ExerciseState().ExpectedQuotient));
  RecordedEvents().clear();
  Answer(right);
  QCOMPARE(QApplication::focusWidget(), form_.get());
  QAccessibleInterface* const window = QAccessible::queryAccessibleInterface(form_.get());
  QCOMPARE(window->text(QAccessible::Description), told);
  QCOMPARE(Count(form_.get(), QAccessible::DescriptionChanged), 1);

  // Once the focus moves on, the news is gone: coming back to the window (as when a message
  // box closes) must not tell it again.
  Key(Qt::Key_Tab);
  QTRY_COMPARE(QApplication::focusWidget(), Edit(1));
  QCOMPARE(window->text(QAccessible::Description), QString());
}

// A field cleared before it takes the focus reports its caret moving first; a screen reader
// then takes it for focused already and skips reading it, problem and all.
void AccessibilityTest::nextProblemFocusesTheAnswerBeforeClearingIt() {
  QVERIFY(StartWith("50"));
  Answer(true);
  RecordedEvents().clear();
  Click(Button(4));
  QCOMPARE(Edit(2)->text(), QString());
  const auto& events = RecordedEvents();
  const auto first = [&](auto matches) {
    return std::find_if(events.begin(), events.end(), [&](const TAccessibleEvent& event) {
      return event.Object == Edit(2) && matches(event.Type);
    });
  };
  const auto focus = first([](QAccessible::Event type) { return type == QAccessible::Focus; });
  const auto textOrCaret = first([](QAccessible::Event type) {
    return type == QAccessible::TextCaretMoved || type == QAccessible::TextRemoved ||
           type == QAccessible::TextUpdated;
  });
  QVERIFY(focus != events.end());
  QVERIFY(textOrCaret != events.end());
  QVERIFY2(focus < textOrCaret, "the answer field changed before it took the focus");
}

void AccessibilityTest::focusToldLastAfterABoxIsTheEntry_data() {
  QTest::addColumn<bool>("byClick");  // the box comes from a click on "Pokračuj", else from Tab
  QTest::newRow("Tab") << false;
  QTest::newRow("click") << true;
}

// A rejected entry's box opens from within the toolkit's move of the focus to "Pokračuj",
// which it tells assistive technology of only afterwards, when the focus is back in the
// entry. A screen reader goes by the last focus it is told of: that must be the entry.
void AccessibilityTest::focusToldLastAfterABoxIsTheEntry() {
  QFETCH(bool, byClick);
  // As on Windows, the window is active again as soon as the box is gone, before the focus
  // is given back to the entry; offscreen it would be so only later, at the next event.
  QWindowSystemInterface::setSynchronousWindowSystemEvents(true);
  const auto asynchronousAgain =
      qScopeGuard([] { QWindowSystemInterface::setSynchronousWindowSystemEvents(false); });
  TMessageAnswerer answerer;  // closes the box with Return
  QVERIFY(EnterLargestDividend("5"));
  RecordedEvents().clear();
  if (byClick) {
    Click(Button(1));
  } else {
    Key(Qt::Key_Tab);
  }
  QCOMPARE(answerer.Take().size(), size_t{1});
  QTRY_COMPARE(QApplication::focusWidget(), Edit(1));
  QTest::qWait(50);  // for anything still to be told
  const auto& events = RecordedEvents();
  const auto last = std::find_if(events.rbegin(), events.rend(), [](const TAccessibleEvent& event) {
    return event.Type == QAccessible::Focus;
  });
  QVERIFY(last != events.rend());
  QCOMPARE(last->Object.data(), static_cast<QObject*>(Edit(1)));
}

void AccessibilityTest::fieldTextReadByAttributeRunsIsWhole_data() {
  QTest::addColumn<QString>("field");
  QTest::addColumn<QString>("text");
  QTest::newRow("entry, one character") << "Edit1"
                                        << "5";
  QTest::newRow("entry, two") << "Edit1"
                              << "50";
  QTest::newRow("entry, four") << "Edit1"
                               << "1001";
  QTest::newRow("entry, letters") << "Edit1"
                                  << "12a";
  QTest::newRow("answer") << "Edit2"
                          << "123";
  QTest::newRow("right result") << "Edit3"
                                << "7";
}

// A screen reader walks a field's text-attribute runs to split its text by language, and
// reads what the runs cover; the runs must cover the whole text, in Czech.
void AccessibilityTest::fieldTextReadByAttributeRunsIsWhole() {
  QFETCH(QString, field);
  QFETCH(QString, text);
  auto* const edit = form_->findChild<QLineEdit*>(field);
  edit->setText(text);
  QAccessibleTextInterface* const accessible =
      QAccessible::queryAccessibleInterface(edit)->textInterface();
  QVERIFY(accessible != nullptr);
  QString read;
  for (int offset = 0; offset < accessible->characterCount();) {
    int start = -1;
    int end = -1;
    const QString attributes = accessible->attributes(offset, &start, &end);
    QVERIFY2(attributes.split(';').contains("language:cs"), qPrintable(attributes));
    read += accessible->text(std::max(start, offset), end);
    offset = std::max(end, offset + 1);  // as the reader steps past an empty run
  }
  QCOMPARE(read, text);
  QCOMPARE(QLocale().name(), QString("cs_CZ"));  // what the application reports as its locale
}

// Tab order as stored, Space and Enter on buttons, Esc to leave: nothing needs the mouse.
void AccessibilityTest::aWholeDrillWithKeysOnly() {
  QTRY_COMPARE(QApplication::focusWidget(), Edit(1));
  Keys("50");
  Key(Qt::Key_Tab);
  QTRY_COMPARE(QApplication::focusWidget(), Button(1));
  Key(Qt::Key_Space);
  QVERIFY(Label(4)->isVisible());
  QTRY_COMPARE(QApplication::focusWidget(), Edit(2));

  Keys(QString::number(form_->ExerciseState().ExpectedQuotient));
  Key(Qt::Key_Tab);
  QTRY_COMPARE(QApplication::focusWidget(), Button(3));
  Key(Qt::Key_Return);
  QVERIFY(Label(5)->isVisible());
  // Judging leaves the focus on the window itself; Tab walks the stored order from its start.
  QCOMPARE(QApplication::focusWidget(), form_.get());
  for (QWidget* const next : {static_cast<QWidget*>(Edit(1)), static_cast<QWidget*>(Button(1)),
                              static_cast<QWidget*>(Edit(2)), static_cast<QWidget*>(Button(4))}) {
    Key(Qt::Key_Tab);
    QTRY_COMPARE(QApplication::focusWidget(), next);
  }
  Key(Qt::Key_Enter);
  QTRY_COMPARE(QApplication::focusWidget(), Edit(2));

  Keys(QString::number(form_->ExerciseState().ExpectedQuotient + 1));
  Key(Qt::Key_Tab);
  Key(Qt::Key_Space);
  QVERIFY(Label(6)->isVisible() && Edit(3)->isVisible());
  QCOMPARE(form_->ExerciseState().ProblemCount, 2);
  QCOMPARE(form_->ExerciseState().ErrorCount, 1);

  Key(Qt::Key_Escape);
  QVERIFY(!form_->isVisible());
}

}  // namespace vartik

QTEST_MAIN(vartik::AccessibilityTest)
#include "accessibility_test.moc"
