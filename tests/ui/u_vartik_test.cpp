// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Vartik developers

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

#include <array>
#include <memory>
#include <utility>

#include "core/exercise.h"
#include "tests/support/form_driver.h"
#include "tests/support/message_answerer.h"
#include "tests/support/to_qstring.h"
#include "ui/application_identity.h"
#include "ui/u_vartik.h"

namespace vartik {
namespace {

// Drives the form with simulated keys and clicks and checks what is on show, where the focus is,
// what the exercise state holds and which message boxes came up. The cases run one at a time, each
// between init, which makes the message answerer and then the form, and cleanup, which checks how
// the boxes closed and takes both down again. Tests with a _data partner run once per row it adds.
// Reading the seen messages empties the list, so a test must collect those of one step before it
// counts those of the next.
const QString kWholeNumber = ToQString(MsgWholeNumber);
const QString kTooLarge = ToQString(MsgTooLarge);

}  // namespace

// QObject has to stay the first base, as moc demands. Qt Test finds the tests through the
// meta-object, so a new test must be declared among the private slots, and a data function must
// carry its test's name plus "_data".
class FormTest : public QObject, protected TFormDriver {
  Q_OBJECT

 private slots:
  void init();
  void cleanup();

  void opensWithSevenControlsAndTheFocusInTheEntry();
  void aRightAndAWrongRoundCountAndShowTheirVerdicts();
  void rejectedEntryShowsItsMessageAndTakesTheFocusBack_data();
  void rejectedEntryShowsItsMessageAndTakesTheFocusBack();
  void blanksOnlyLetTheFocusGoSilently();
  void konecWithAnEmptyEntryIsDroppedButEscCloses();
  void escClosesEvenWithARejectedEntry();
  void editFieldsRefuseAFifthCharacter();
  void enterInTheAnswerJudgesNothingButKeysPressFocusedButtons();
  void noProblemIsDealtWhileTheLargestDividendIsBelowSix();
  void unreadableAnswerIsNotJudged();
  void pokracujFromAVerdictReturnsToAsking_data();
  void pokracujFromAVerdictReturnsToAsking();
  void aBoxClosesOnTheFirstClickOfItsButton_data();
  void aBoxClosesOnTheFirstClickOfItsButton();
  void onlyTheLeftButtonTakesTheFocusToAButton_data();
  void onlyTheLeftButtonTakesTheFocusToAButton();
  void keysToAWindowCountedInactiveStillRunTheCheck_data();
  void keysToAWindowCountedInactiveStillRunTheCheck();
  void messageBoxIsPlainCentredAndTitledAfterTheProgram();
  void applicationTitleFollowsTheProgramFileName_data();
  void applicationTitleFollowsTheProgramFileName();

 private:
  // Takes the boxes seen since the last call and leaves none behind: a second call right after the
  // first returns an empty list.
  std::vector<TMessageAnswerer::TSeen> Messages() { return answerer_->Take(); }
  // With 50 entered, one click on "Pokračuj" clicks it once and deals a problem, no box.
  [[nodiscard]] bool PokracujClicksOnceWith50();

  std::unique_ptr<TMessageAnswerer> answerer_;
};

void FormTest::init() {
  // The answerer comes first: a click that raises a modal box returns once that box is closed, so
  // something must be in place to close it.
  answerer_ = std::make_unique<TMessageAnswerer>();
  OpenForm();
  // QWidget::hasFocus() holds for a widget of the active window alone, so the focus checks in the
  // tests need the form to be active first.
  QVERIFY(QTest::qWaitForWindowActive(form_.get()));
}

// Reports by return value because QVERIFY leaves its function with a bare return, which a bool
// function cannot do. Callers wrap the call in QVERIFY instead, and the warning says which of the
// three conditions failed.
bool FormTest::PokracujClicksOnceWith50() {
  if (!EnterLargestDividend(QStringLiteral("50"))) {
    return false;
  }
  const QSignalSpy clicks(PokracujButton(), &QPushButton::clicked);
  Click(PokracujButton());
  // Counted once and kept: asking again for the warning would find the list already emptied.
  const auto boxes = static_cast<int>(Messages().size());
  if (clicks.size() != 1 || !ProblemLabel()->isVisible() || boxes != 0) {
    qWarning("Pokračuj with 50: %d clicks, %d boxes, a problem %s", static_cast<int>(clicks.size()),
             boxes, ProblemLabel()->isVisible() ? "on show" : "not on show");
    return false;
  }
  return true;
}

void FormTest::cleanup() {
  // However a test answered its boxes, each closed on the first key or click.
  QCOMPARE(answerer_->MostAnswers() <= 1, true);
  // Teardown reverses init, so the answerer outlives the form.
  CloseForm();
  answerer_.reset();
}

void FormTest::opensWithSevenControlsAndTheFocusInTheEntry() {
  QStringList shown;
  // The search covers nested children too and includes hidden ones, hence the visibility test.
  // Controls that belong to a running exercise must be hidden at this point.
  for (const QWidget* const child : form_->findChildren<QWidget*>()) {
    if (child->isVisible()) {
      shown << child->objectName();
    }
  }
  // findChildren() returns widgets in the order of the object tree; sorting makes the comparison
  // independent of the order in which they were created.
  shown.sort();
  QCOMPARE(shown,
           QStringList({"Button1", "Button2", "Edit1", "Label1", "Label2", "Label3", "Label7"}));
  // Focus can arrive through the event loop a little later, so this polls until a timeout rather
  // than checking once.
  QTRY_VERIFY(EntryField()->hasFocus());
  QCOMPARE(Score(), QString());
  QCOMPARE(form_->windowTitle(), QStringLiteral("Vartik"));
}

void FormTest::aRightAndAWrongRoundCountAndShowTheirVerdicts() {
  QVERIFY(StartWith("50"));
  QVERIFY(Messages().empty());
  // Held by reference, since the expected quotient is read again further down, when the second
  // problem has replaced the first.
  const auto& state = form_->ExerciseState();
  const QStringList parts = ProblemLabel()->text().split(' ');
  QCOMPARE(parts.size(), 5);  // "42", ":", "7", "=", "" — the text ends with a blank
  // The problem must divide without a remainder: for "42 : 7 = " the expected quotient is 6, and 7
  // * 6 gives back 42.
  QCOMPARE(parts[0].toInt(), parts[2].toInt() * state.ExpectedQuotient);
  QVERIFY(parts[0].toInt() <= 50);
  QVERIFY(AnswerField()->isVisible() && AnswerField()->text().isEmpty() &&
          AnswerField()->hasFocus());
  QVERIFY(OkButton()->isVisible());
  // The comparison is exact down to the blanks: two stand between the counts before an answer is
  // judged, three afterwards.
  QCOMPARE(Score(), QStringLiteral("Počet příkladů: 0  Počet chyb: 0 "));

  Answer(true);
  QVERIFY(RightLabel()->isVisible() && !WrongLabel()->isVisible());
  QVERIFY(!OkButton()->isVisible() && NextButton()->isVisible());
  // A right answer stays on show. A wrong one, further down, gives way to the field with the right
  // result.
  QVERIFY(AnswerField()->isVisible());
  QCOMPARE(Score(), QStringLiteral("Počet příkladů: 1   Počet chyb: 0 "));

  const QString firstProblem = ProblemLabel()->text();
  Click(NextButton());
  QVERIFY(!RightLabel()->isVisible());
  QVERIFY(AnswerField()->text().isEmpty() && AnswerField()->hasFocus());
  QVERIFY(OkButton()->isVisible() && !NextButton()->isVisible());
  // Two problems in a row must differ, or a click on the next button would seem to do nothing.
  QVERIFY(ProblemLabel()->text() != firstProblem);
  QCOMPARE(Score(), QStringLiteral("Počet příkladů: 1   Počet chyb: 0 "));

  Answer(false);
  QVERIFY(WrongLabel()->isVisible() && !RightLabel()->isVisible());
  QVERIFY(!AnswerField()->isVisible() && RightResultField()->isVisible());
  // This is the quotient of the second problem, not of the one answered rightly before.
  QCOMPARE(RightResultField()->text(), QString::number(state.ExpectedQuotient));
  QCOMPARE(Score(), QStringLiteral("Počet příkladů: 2   Počet chyb: 1 "));

  Click(NextButton());
  QVERIFY(!WrongLabel()->isVisible() && !RightResultField()->isVisible());
  QVERIFY(AnswerField()->isVisible() && AnswerField()->text().isEmpty() &&
          AnswerField()->hasFocus());
  QCOMPARE(Score(), QStringLiteral("Počet příkladů: 2   Počet chyb: 1 "));
  QVERIFY(Messages().empty());
}

void FormTest::rejectedEntryShowsItsMessageAndTakesTheFocusBack_data() {
  QTest::addColumn<QString>("entry");
  QTest::addColumn<bool>("byClick");  // a click on "Pokračuj" rather than Tab
  QTest::addColumn<QString>("message");
  // An entry that is too small shares its message with one that is no number; just the upper limit
  // has a message of its own.
  QTest::newRow("too small, Tab") << "5" << false << kWholeNumber;
  QTest::newRow("emptied, Tab") << "" << false << kWholeNumber;
  QTest::newRow("letters, Tab") << "12a" << false << kWholeNumber;
  // One trailing blank spoils a number, although an entry of blanks alone passes the check.
  QTest::newRow("trailing blank, Tab") << "25 " << false << kWholeNumber;
  // Four characters are the most the field takes, so 1001 still fits.
  QTest::newRow("too large, Tab") << "1001" << false << kTooLarge;
  QTest::newRow("too small, click") << "5" << true << kWholeNumber;
  QTest::newRow("emptied, click") << "" << true << kWholeNumber;
  QTest::newRow("too large, click") << "1001" << true << kTooLarge;
}

void FormTest::rejectedEntryShowsItsMessageAndTakesTheFocusBack() {
  QFETCH(QString, entry);
  QFETCH(bool, byClick);
  QFETCH(QString, message);
  QVERIFY(EnterLargestDividend(entry));
  if (byClick) {
    Click(PokracujButton());
  } else {
    QTest::keyClick(EntryField(), Qt::Key_Tab);
  }
  const auto messages = Messages();
  // The size is checked before front() is called, which is undefined on an empty vector; a failed
  // QCOMPARE leaves the test here.
  QCOMPARE(messages.size(), size_t{1});
  QCOMPARE(messages.front().Text, message);
  QTRY_VERIFY(EntryField()->hasFocus());
  // The whole entry comes back selected, so the next typing replaces it. For the emptied rows both
  // sides are empty.
  QCOMPARE(EntryField()->selectedText(), entry);
  // The click was dropped: no exercise, the button not left pressed, no late click.
  QTest::qWait(20);
  QVERIFY(!ProblemLabel()->isVisible());
  QVERIFY(!PokracujButton()->isDown());

  // Once the entry passes, the next click goes through, exactly once.
  QVERIFY(PokracujClicksOnceWith50());
}

void FormTest::blanksOnlyLetTheFocusGoSilently() {
  QVERIFY(EnterLargestDividend("   "));
  QTest::keyClick(EntryField(), Qt::Key_Tab);
  QVERIFY(Messages().empty());
  QTRY_VERIFY(PokracujButton()->hasFocus());
  // Blanks pass without storing anything, so the initial 0 remains.
  QCOMPARE(form_->ExerciseState().LargestDividend, 0);
}

void FormTest::konecWithAnEmptyEntryIsDroppedButEscCloses() {
  // The click first takes the focus from the entry, which runs the check on the empty text. The
  // rejection drops the click, so the form stays open.
  Click(KonecButton());
  const auto messages = Messages();
  QCOMPARE(messages.size(), size_t{1});
  QCOMPARE(messages.front().Text, kWholeNumber);
  // Gives the event loop time to deliver a late click or close before the form is checked to be
  // still open.
  QTest::qWait(20);
  QVERIFY(form_->isVisible());
  QTRY_VERIFY(EntryField()->hasFocus());

  // Esc closes without running the entry check, so the same empty entry raises no box this time.
  QTest::keyClick(EntryField(), Qt::Key_Escape);
  QVERIFY(!form_->isVisible());
  QVERIFY(Messages().empty());
}

void FormTest::escClosesEvenWithARejectedEntry() {
  QVERIFY(StartWith("50"));
  // The 5 is typed but not yet checked, as the focus has not left the entry. Tab would raise a box
  // here; Esc must not.
  QVERIFY(EnterLargestDividend("5"));
  QTest::keyClick(EntryField(), Qt::Key_Escape);
  QVERIFY(!form_->isVisible());
  QVERIFY(Messages().empty());
}

void FormTest::editFieldsRefuseAFifthCharacter() {
  // The driver has to report success although the field kept just 1234, so its result does not
  // promise that the text went in whole.
  QVERIFY(EnterLargestDividend("12345"));
  QCOMPARE(EntryField()->text(), QStringLiteral("1234"));
  // The 1234 is above the upper limit and must be replaced before the click below takes the focus
  // away and runs the check.
  QVERIFY(EnterLargestDividend("50"));
  Click(PokracujButton());
  QTest::keyClicks(AnswerField(), "98765");
  QCOMPARE(AnswerField()->text(), QStringLiteral("9876"));
}

void FormTest::enterInTheAnswerJudgesNothingButKeysPressFocusedButtons() {
  QVERIFY(StartWith("50"));
  // The right quotient is typed on purpose: if Return or Enter judged it, the problem count would
  // go from 0 to 1.
  QTest::keyClicks(AnswerField(), QString::number(form_->ExerciseState().ExpectedQuotient));
  QTest::keyClick(AnswerField(), Qt::Key_Return);
  QTest::keyClick(AnswerField(), Qt::Key_Enter);
  QCOMPARE(form_->ExerciseState().ProblemCount, 0);
  QVERIFY(OkButton()->isVisible());

  QTest::keyClick(AnswerField(), Qt::Key_Tab);  // "OK" follows the answer in the tab order
  QTRY_VERIFY(OkButton()->hasFocus());
  QTest::keyClick(OkButton(), Qt::Key_Space);
  QCOMPARE(form_->ExerciseState().ProblemCount, 1);
  QVERIFY(RightLabel()->isVisible());

  // The focus is set by hand so that Return is tried on a button as well, after Space on "OK".
  NextButton()->setFocus();
  QTest::keyClick(NextButton(), Qt::Key_Return);
  QVERIFY(OkButton()->isVisible() && AnswerField()->hasFocus());
}

// Deal nothing while the stored largest dividend is below 6: there is no such problem.
void FormTest::noProblemIsDealtWhileTheLargestDividendIsBelowSix() {
  // Nothing was ever entered: blanks pass silently and 0 stays stored.
  QVERIFY(EnterLargestDividend("  "));
  // The blanks let the focus go, so this click arrives, and it is the stored 0 that stops the
  // dealing.
  Click(PokracujButton());
  auto messages = Messages();
  QCOMPARE(messages.size(), size_t{1});
  QCOMPARE(messages.front().Text, kWholeNumber);
  QVERIFY(!ProblemLabel()->isVisible());
  QTRY_VERIFY(EntryField()->hasFocus());

  // A rejected 5 stays stored once blanks replace it.
  QVERIFY(StartWith("50"));
  // A verdict is needed to bring up the button for the next problem, which is clicked below.
  Answer(true);
  const QString problem = ProblemLabel()->text();
  QVERIFY(EnterLargestDividend("5"));
  // Leaving the entry stores the 5 in place of 50 even though it is rejected. The blanks that
  // follow do not bring 50 back, so the next problem is refused because 5 is below 6.
  QTest::keyClick(EntryField(), Qt::Key_Tab);
  QCOMPARE(Messages().size(), size_t{1});
  QVERIFY(EnterLargestDividend("   "));
  Click(NextButton());
  messages = Messages();
  QCOMPARE(messages.size(), size_t{1});
  QCOMPARE(messages.front().Text, kWholeNumber);
  QCOMPARE(ProblemLabel()->text(), problem);
  QVERIFY(RightLabel()->isVisible() && NextButton()->isVisible());
  QCOMPARE(Score(), QStringLiteral("Počet příkladů: 1   Počet chyb: 0 "));
  QTRY_VERIFY(EntryField()->hasFocus());
}

void FormTest::unreadableAnswerIsNotJudged() {
  QVERIFY(StartWith("50"));
  // None of these reads as an integer: nothing at all, a letter, and a sign without digits. Each
  // round must leave the exercise still asking, or the next could not click "OK".
  for (const char* const text : {"", "x", "-"}) {
    AnswerField()->setText(QString::fromLatin1(text));
    Click(OkButton());
    QCOMPARE(form_->ExerciseState().ProblemCount, 0);
    QVERIFY(OkButton()->isVisible() && !NextButton()->isVisible());
    QVERIFY(!RightLabel()->isVisible() && !WrongLabel()->isVisible());
    QTRY_VERIFY(AnswerField()->hasFocus());
    QCOMPARE(AnswerField()->selectedText(), QString::fromLatin1(text));
    QCOMPARE(Score(), QStringLiteral("Počet příkladů: 0  Počet chyb: 0 "));
  }
  QVERIFY(Messages().empty());
}

void FormTest::pokracujFromAVerdictReturnsToAsking_data() {
  QTest::addColumn<bool>("right");
  QTest::newRow("from right") << true;
  QTest::newRow("from wrong") << false;
}

void FormTest::pokracujFromAVerdictReturnsToAsking() {
  QFETCH(bool, right);
  QVERIFY(StartWith("50"));
  Answer(right);
  // Read before the click, and also after a wrong answer, when the field is hidden but keeps its
  // text.
  const QString answer = AnswerField()->text();
  Click(PokracujButton());
  QVERIFY(!RightLabel()->isVisible() && !WrongLabel()->isVisible());
  QVERIFY(!RightResultField()->isVisible() && !NextButton()->isVisible());
  QVERIFY(OkButton()->isVisible() && AnswerField()->isVisible());
  QTRY_VERIFY(AnswerField()->hasFocus());
  QCOMPARE(AnswerField()->selectedText(), answer);
  // Going back to asking starts the score afresh: the answer judged above is no longer counted.
  QCOMPARE(Score(), QStringLiteral("Počet příkladů: 0  Počet chyb: 0 "));
}

using TAnswer = TMessageAnswerer::TAnswer;

// A click the entry check drops takes its press and release with it, and nothing more: the
// next box, however it comes, closes on one click of its button.
void FormTest::aBoxClosesOnTheFirstClickOfItsButton_data() {
  QTest::addColumn<bool>("droppedClickBefore");  // its box closed with Return
  QTest::addColumn<bool>("byClick");             // the box comes from a click, else from Tab
  QTest::addColumn<int>("answer");
  // The answer travels as an int, a type Qt Test knows, and is cast back to TAnswer in the test.
  QTest::newRow("the dropped click's own box, clicked") << false << true << int(TAnswer::Click);
  QTest::newRow("after a dropped click, Tab, clicked") << true << false << int(TAnswer::Click);
  QTest::newRow("after a dropped click, Tab, Esc") << true << false << int(TAnswer::Escape);
  QTest::newRow("two dropped clicks, clicked") << true << true << int(TAnswer::Click);
  QTest::newRow("keys only, clicked") << false << false << int(TAnswer::Click);
}

void FormTest::aBoxClosesOnTheFirstClickOfItsButton() {
  QFETCH(bool, droppedClickBefore);
  QFETCH(bool, byClick);
  QFETCH(int, answer);
  QVERIFY(EnterLargestDividend("5"));
  if (droppedClickBefore) {
    Click(PokracujButton());
    QCOMPARE(Messages().size(), size_t{1});
    QTRY_VERIFY(EntryField()->hasFocus());
  }
  // Set after the earlier box has been closed and taken, so the chosen way of answering applies to
  // the box under test.
  answerer_->AnswerBy(static_cast<TAnswer>(answer));
  if (byClick) {
    Click(PokracujButton());
  } else {
    // Sent to the window rather than to the entry, so that the toolkit itself picks the receiving
    // widget, as with real keys.
    QTest::keyClick(form_->windowHandle(), Qt::Key_Tab);
  }
  const auto messages = Messages();
  QCOMPARE(messages.size(), size_t{1});
  // One answer was enough: a box that swallowed the first click would count 2.
  QCOMPARE(messages.front().Answers, 1);
  QVERIFY(QApplication::activeModalWidget() == nullptr);
  QTRY_VERIFY(EntryField()->hasFocus());
  QVERIFY(!ProblemLabel()->isVisible() && !PokracujButton()->isDown());

  // The buttons still click at once.
  QVERIFY(PokracujClicksOnceWith50());
}

// Buttons click on the left button alone, and so take the focus only from it: another
// button's press leaves the focus, and the rejected entry, where they are.
void FormTest::onlyTheLeftButtonTakesTheFocusToAButton_data() {
  QTest::addColumn<int>("target");  // number of the button pressed
  QTest::addColumn<Qt::MouseButton>("mouseButton");
  const std::array<std::pair<int, QByteArray>, 4> targets{
      {{1, "Pokračuj"}, {2, "Konec"}, {3, "OK"}, {4, "Další příklad"}}};
  const std::array<std::pair<Qt::MouseButton, QByteArray>, 3> mouseButtons{
      {{Qt::LeftButton, "left"}, {Qt::RightButton, "right"}, {Qt::MiddleButton, "middle"}}};
  // Four buttons times three mouse buttons give 12 rows, named like "right on Konec".
  for (const auto& [target, name] : targets) {
    for (const auto& [mouseButton, side] : mouseButtons) {
      QTest::newRow(side + " on " + name) << target << mouseButton;
    }
  }
}

void FormTest::onlyTheLeftButtonTakesTheFocusToAButton() {
  QFETCH(int, target);
  QFETCH(Qt::MouseButton, mouseButton);
  if (target >= 3) {  // on show only once an exercise runs
    QVERIFY(StartWith("50"));
    if (target == 4) {
      Answer(true);
    }
  }
  QPushButton* const button = Button(target);
  QVERIFY(button->isVisible());
  const auto& state = form_->ExerciseState();
  // This is 1 for button 4, whose setup judges an answer, and 0 for the others.
  const int problems = state.ProblemCount;
  QVERIFY(EnterLargestDividend("5"));
  // Connected after the setup, so clicks made while starting the exercise are not counted.
  QSignalSpy clicks(button, &QPushButton::clicked);
  Click(button, mouseButton);

  const auto messages = Messages();
  // The left button moves the focus, so the check rejects the 5 with one box. The others leave the
  // focus alone and raise none.
  QCOMPARE(messages.size(), mouseButton == Qt::LeftButton ? size_t{1} : size_t{0});
  QTRY_VERIFY(EntryField()->hasFocus());
  QCOMPARE(EntryField()->text(), QStringLiteral("5"));
  // Zero holds for all three mouse buttons, but for different reasons: the left click is dropped
  // by the check, while the others do not click at all.
  QCOMPARE(clicks.size(), 0);
  QVERIFY(!button->isDown() && form_->isVisible());
  QCOMPARE(state.ProblemCount, problems);
}

// On an X server without a window manager keys reach the window under the pointer, which
// the toolkit counts inactive and in which it moves the focus without a word.
void FormTest::keysToAWindowCountedInactiveStillRunTheCheck_data() {
  QTest::addColumn<QString>("entry");
  QTest::addColumn<bool>("accepted");
  QTest::newRow("accepted, then Space on Pokračuj") << "50" << true;
  QTest::newRow("rejected") << "5" << false;
}

void FormTest::keysToAWindowCountedInactiveStillRunTheCheck() {
  QFETCH(QString, entry);
  QFETCH(bool, accepted);
  QWidget other;
  other.show();
  other.activateWindow();
  QVERIFY(QTest::qWaitForWindowActive(&other));
  // focusWidget() names the widget that holds the focus within its window even while that window
  // is inactive, where hasFocus() would be false.
  QVERIFY(!form_->isActiveWindow() && form_->focusWidget() == EntryField());

  for (const QChar character : entry) {
    QTest::keyClick(form_->windowHandle(), character.toLatin1());
  }
  QTest::keyClick(form_->windowHandle(), Qt::Key_Tab);
  // Space goes to whichever widget holds the focus by then: "Pokračuj" if Tab was let through, the
  // entry if the check kept it there.
  QTest::keyClick(form_->windowHandle(), Qt::Key_Space);

  const auto messages = Messages();
  if (accepted) {
    QVERIFY(messages.empty());
    QCOMPARE(form_->ExerciseState().LargestDividend, 50);
    QVERIFY(ProblemLabel()->isVisible());
  } else {
    QCOMPARE(messages.size(), size_t{1});
    QCOMPARE(messages.front().Text, kWholeNumber);
    QVERIFY(!ProblemLabel()->isVisible());
    QCOMPARE(form_->focusWidget(), EntryField());
  }
}

void FormTest::messageBoxIsPlainCentredAndTitledAfterTheProgram() {
  QVERIFY(EnterLargestDividend("1001"));
  QTest::keyClick(EntryField(), Qt::Key_Tab);
  const auto messages = Messages();
  QCOMPARE(messages.size(), size_t{1});
  QCOMPARE(messages.front().Title, QGuiApplication::applicationDisplayName());
  QCOMPARE(messages.front().Icon, QMessageBox::NoIcon);
  QCOMPARE(messages.front().ButtonCount, 1);
  QVERIFY(messages.front().CentredOnScreen);
}

void FormTest::applicationTitleFollowsTheProgramFileName_data() {
  QTest::addColumn<QString>("path");
  QTest::addColumn<QString>("title");
  // The rows trace the rule: the directory goes, the name is cut at its first full stop, the first
  // letter stays as it is and the rest turns small. So "VARTIK" gives "Vartik" but "vARTIK.exe"
  // gives "vartik", and the full stop in a leading "./" cuts nothing.
  QTest::newRow("installed") << "/usr/bin/vartik"
                             << "vartik";
  QTest::newRow("capitalised") << "/opt/VARTIK"
                               << "Vartik";
  QTest::newRow("cut at the first full stop") << "./Vartik.app.bin"
                                              << "Vartik";
  QTest::newRow("relative") << "vARTIK.exe"
                            << "vartik";
}

void FormTest::applicationTitleFollowsTheProgramFileName() {
  QFETCH(QString, path);
  QFETCH(QString, title);
  QCOMPARE(ApplicationTitle(path), title);
}

}  // namespace vartik

// Supplies main(), which sets up the application object and runs the slots. The moc output is
// included after it because the Q_OBJECT class is defined in a source file, not in a header.
QTEST_MAIN(vartik::FormTest)
#include "u_vartik_test.moc"
