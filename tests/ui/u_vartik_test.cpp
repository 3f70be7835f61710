#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

#include <memory>
#include <utility>

#include "core/exercise.h"
#include "form_driver.h"
#include "message_answerer.h"
#include "ui/application_identity.h"
#include "ui/u_vartik.h"

namespace vartik {
namespace {

const QString kWholeNumber = QString::fromUtf8(MsgWholeNumber.data(), MsgWholeNumber.size());
const QString kTooLarge = QString::fromUtf8(MsgTooLarge.data(), MsgTooLarge.size());

}  // namespace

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
  std::vector<TMessageAnswerer::TSeen> Messages() { return answerer_->Take(); }
  // A press and release of one mouse button, through the window as the platform sends it.
  void Click(QWidget* control, Qt::MouseButton button = Qt::LeftButton) const {
    QTest::mouseClick(form_->windowHandle(), button, {},
                      control->mapTo(form_.get(), control->rect().center()));
  }

  std::unique_ptr<TMessageAnswerer> answerer_;
};

void FormTest::init() {
  answerer_ = std::make_unique<TMessageAnswerer>();
  OpenForm();
  QVERIFY(QTest::qWaitForWindowActive(form_.get()));
}

void FormTest::cleanup() {
  // However a test answered its boxes, each closed on the first key or click.
  QCOMPARE(answerer_->MostAnswers() <= 1, true);
  CloseForm();
  answerer_.reset();
}

void FormTest::opensWithSevenControlsAndTheFocusInTheEntry() {
  QStringList shown;
  for (const QWidget* const child : form_->findChildren<QWidget*>()) {
    if (child->isVisible()) {
      shown << child->objectName();
    }
  }
  shown.sort();
  QCOMPARE(shown,
           QStringList({"Button1", "Button2", "Edit1", "Label1", "Label2", "Label3", "Label7"}));
  QTRY_VERIFY(Edit(1)->hasFocus());
  QCOMPARE(Score(), QString());
  QCOMPARE(form_->windowTitle(), QStringLiteral("Vartik"));
}

void FormTest::aRightAndAWrongRoundCountAndShowTheirVerdicts() {
  StartWith("50");
  QVERIFY(Messages().empty());
  const auto& state = form_->ExerciseState();
  const QStringList parts = Label(4)->text().split(' ');
  QCOMPARE(parts.size(), 5);  // "42", ":", "7", "=", "" — the text ends with a blank
  QCOMPARE(parts[0].toInt(), parts[2].toInt() * state.ExpectedQuotient);
  QVERIFY(parts[0].toInt() <= 50);
  QVERIFY(Edit(2)->isVisible() && Edit(2)->text().isEmpty() && Edit(2)->hasFocus());
  QVERIFY(Button(3)->isVisible());
  QCOMPARE(Score(), QStringLiteral("Počet příkladů: 0  Počet chyb: 0 "));

  Answer(true);
  QVERIFY(Label(5)->isVisible() && !Label(6)->isVisible());
  QVERIFY(!Button(3)->isVisible() && Button(4)->isVisible());
  QVERIFY(Edit(2)->isVisible());
  QCOMPARE(Score(), QStringLiteral("Počet příkladů: 1   Počet chyb: 0 "));

  const QString firstProblem = Label(4)->text();
  Click(Button(4));
  QVERIFY(!Label(5)->isVisible());
  QVERIFY(Edit(2)->text().isEmpty() && Edit(2)->hasFocus());
  QVERIFY(Button(3)->isVisible() && !Button(4)->isVisible());
  QVERIFY(Label(4)->text() != firstProblem);
  QCOMPARE(Score(), QStringLiteral("Počet příkladů: 1   Počet chyb: 0 "));

  Answer(false);
  QVERIFY(Label(6)->isVisible() && !Label(5)->isVisible());
  QVERIFY(!Edit(2)->isVisible() && Edit(3)->isVisible());
  QCOMPARE(Edit(3)->text(), QString::number(state.ExpectedQuotient));
  QCOMPARE(Score(), QStringLiteral("Počet příkladů: 2   Počet chyb: 1 "));

  Click(Button(4));
  QVERIFY(!Label(6)->isVisible() && !Edit(3)->isVisible());
  QVERIFY(Edit(2)->isVisible() && Edit(2)->text().isEmpty() && Edit(2)->hasFocus());
  QCOMPARE(Score(), QStringLiteral("Počet příkladů: 2   Počet chyb: 1 "));
  QVERIFY(Messages().empty());
}

void FormTest::rejectedEntryShowsItsMessageAndTakesTheFocusBack_data() {
  QTest::addColumn<QString>("entry");
  QTest::addColumn<bool>("byClick");  // a click on "Pokračuj" rather than Tab
  QTest::addColumn<QString>("message");
  QTest::newRow("too small, Tab") << "5" << false << kWholeNumber;
  QTest::newRow("emptied, Tab") << "" << false << kWholeNumber;
  QTest::newRow("letters, Tab") << "12a" << false << kWholeNumber;
  QTest::newRow("trailing blank, Tab") << "25 " << false << kWholeNumber;
  QTest::newRow("too large, Tab") << "1001" << false << kTooLarge;
  QTest::newRow("too small, click") << "5" << true << kWholeNumber;
  QTest::newRow("emptied, click") << "" << true << kWholeNumber;
  QTest::newRow("too large, click") << "1001" << true << kTooLarge;
}

void FormTest::rejectedEntryShowsItsMessageAndTakesTheFocusBack() {
  QFETCH(QString, entry);
  QFETCH(bool, byClick);
  QFETCH(QString, message);
  EnterLargestDividend(entry);
  if (byClick) {
    Click(Button(1));
  } else {
    QTest::keyClick(Edit(1), Qt::Key_Tab);
  }
  const auto messages = Messages();
  QCOMPARE(messages.size(), size_t{1});
  QCOMPARE(messages.front().Text, message);
  QTRY_VERIFY(Edit(1)->hasFocus());
  QCOMPARE(Edit(1)->selectedText(), entry);
  // The click was dropped: no exercise, the button not left pressed, no late click.
  QTest::qWait(20);
  QVERIFY(!Label(4)->isVisible());
  QVERIFY(!Button(1)->isDown());

  // Once the entry passes, the next click goes through, exactly once.
  EnterLargestDividend("50");
  QSignalSpy clicks(Button(1), &QPushButton::clicked);
  Click(Button(1));
  QCOMPARE(clicks.size(), 1);
  QVERIFY(Label(4)->isVisible());
  QVERIFY(Messages().empty());
}

void FormTest::blanksOnlyLetTheFocusGoSilently() {
  EnterLargestDividend("   ");
  QTest::keyClick(Edit(1), Qt::Key_Tab);
  QVERIFY(Messages().empty());
  QTRY_VERIFY(Button(1)->hasFocus());
  QCOMPARE(form_->ExerciseState().LargestDividend, 0);
}

void FormTest::konecWithAnEmptyEntryIsDroppedButEscCloses() {
  Click(Button(2));
  const auto messages = Messages();
  QCOMPARE(messages.size(), size_t{1});
  QCOMPARE(messages.front().Text, kWholeNumber);
  QTest::qWait(20);
  QVERIFY(form_->isVisible());
  QTRY_VERIFY(Edit(1)->hasFocus());

  QTest::keyClick(Edit(1), Qt::Key_Escape);
  QVERIFY(!form_->isVisible());
  QVERIFY(Messages().empty());
}

void FormTest::escClosesEvenWithARejectedEntry() {
  StartWith("50");
  EnterLargestDividend("5");
  QTest::keyClick(Edit(1), Qt::Key_Escape);
  QVERIFY(!form_->isVisible());
  QVERIFY(Messages().empty());
}

void FormTest::editFieldsRefuseAFifthCharacter() {
  EnterLargestDividend("12345");
  QCOMPARE(Edit(1)->text(), QStringLiteral("1234"));
  EnterLargestDividend("50");
  Click(Button(1));
  QTest::keyClicks(Edit(2), "98765");
  QCOMPARE(Edit(2)->text(), QStringLiteral("9876"));
}

void FormTest::enterInTheAnswerJudgesNothingButKeysPressFocusedButtons() {
  StartWith("50");
  QTest::keyClicks(Edit(2), QString::number(form_->ExerciseState().ExpectedQuotient));
  QTest::keyClick(Edit(2), Qt::Key_Return);
  QTest::keyClick(Edit(2), Qt::Key_Enter);
  QCOMPARE(form_->ExerciseState().ProblemCount, 0);
  QVERIFY(Button(3)->isVisible());

  QTest::keyClick(Edit(2), Qt::Key_Tab);  // "OK" follows the answer in the tab order
  QTRY_VERIFY(Button(3)->hasFocus());
  QTest::keyClick(Button(3), Qt::Key_Space);
  QCOMPARE(form_->ExerciseState().ProblemCount, 1);
  QVERIFY(Label(5)->isVisible());

  Button(4)->setFocus();
  QTest::keyClick(Button(4), Qt::Key_Return);
  QVERIFY(Button(3)->isVisible() && Edit(2)->hasFocus());
}

// Deal nothing while the stored largest dividend is below 6: there is no such problem.
void FormTest::noProblemIsDealtWhileTheLargestDividendIsBelowSix() {
  // Nothing was ever entered: blanks pass silently and 0 stays stored.
  EnterLargestDividend("  ");
  Click(Button(1));
  auto messages = Messages();
  QCOMPARE(messages.size(), size_t{1});
  QCOMPARE(messages.front().Text, kWholeNumber);
  QVERIFY(!Label(4)->isVisible());
  QTRY_VERIFY(Edit(1)->hasFocus());

  // A rejected 5 stays stored once blanks replace it.
  StartWith("50");
  Answer(true);
  const QString problem = Label(4)->text();
  EnterLargestDividend("5");
  QTest::keyClick(Edit(1), Qt::Key_Tab);
  QCOMPARE(Messages().size(), size_t{1});
  EnterLargestDividend("   ");
  Click(Button(4));
  messages = Messages();
  QCOMPARE(messages.size(), size_t{1});
  QCOMPARE(messages.front().Text, kWholeNumber);
  QCOMPARE(Label(4)->text(), problem);
  QVERIFY(Label(5)->isVisible() && Button(4)->isVisible());
  QCOMPARE(Score(), QStringLiteral("Počet příkladů: 1   Počet chyb: 0 "));
  QTRY_VERIFY(Edit(1)->hasFocus());
}

void FormTest::unreadableAnswerIsNotJudged() {
  StartWith("50");
  for (const char* const text : {"", "x", "-"}) {
    Edit(2)->setText(QString::fromLatin1(text));
    Click(Button(3));
    QCOMPARE(form_->ExerciseState().ProblemCount, 0);
    QVERIFY(Button(3)->isVisible() && !Button(4)->isVisible());
    QVERIFY(!Label(5)->isVisible() && !Label(6)->isVisible());
    QTRY_VERIFY(Edit(2)->hasFocus());
    QCOMPARE(Edit(2)->selectedText(), QString::fromLatin1(text));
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
  StartWith("50");
  Answer(right);
  const QString answer = Edit(2)->text();
  Click(Button(1));
  QVERIFY(!Label(5)->isVisible() && !Label(6)->isVisible());
  QVERIFY(!Edit(3)->isVisible() && !Button(4)->isVisible());
  QVERIFY(Button(3)->isVisible() && Edit(2)->isVisible());
  QTRY_VERIFY(Edit(2)->hasFocus());
  QCOMPARE(Edit(2)->selectedText(), answer);
  QCOMPARE(Score(), QStringLiteral("Počet příkladů: 0  Počet chyb: 0 "));
}

using TAnswer = TMessageAnswerer::TAnswer;

// A click the entry check drops takes its press and release with it, and nothing more: the
// next box, however it comes, closes on one click of its button.
void FormTest::aBoxClosesOnTheFirstClickOfItsButton_data() {
  QTest::addColumn<bool>("droppedClickBefore");  // its box closed with Return
  QTest::addColumn<bool>("byClick");             // the box comes from a click, else from Tab
  QTest::addColumn<int>("answer");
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
  EnterLargestDividend("5");
  if (droppedClickBefore) {
    Click(Button(1));
    QCOMPARE(Messages().size(), size_t{1});
    QTRY_VERIFY(Edit(1)->hasFocus());
  }
  answerer_->AnswerBy(static_cast<TAnswer>(answer));
  if (byClick) {
    Click(Button(1));
  } else {
    QTest::keyClick(form_->windowHandle(), Qt::Key_Tab);
  }
  const auto messages = Messages();
  QCOMPARE(messages.size(), size_t{1});
  QCOMPARE(messages.front().Answers, 1);
  QVERIFY(QApplication::activeModalWidget() == nullptr);
  QTRY_VERIFY(Edit(1)->hasFocus());
  QVERIFY(!Label(4)->isVisible() && !Button(1)->isDown());

  // The buttons still click at once.
  EnterLargestDividend("50");
  QSignalSpy clicks(Button(1), &QPushButton::clicked);
  Click(Button(1));
  QCOMPARE(clicks.size(), 1);
  QVERIFY(Label(4)->isVisible());
  QVERIFY(Messages().empty());
}

// Buttons click on the left button alone, and so take the focus only from it: another
// button's press leaves the focus, and the rejected entry, where they are.
void FormTest::onlyTheLeftButtonTakesTheFocusToAButton_data() {
  QTest::addColumn<int>("target");  // number of the button pressed
  QTest::addColumn<Qt::MouseButton>("mouseButton");
  const std::pair<int, const char*> targets[] = {
      {1, "Pokračuj"}, {2, "Konec"}, {3, "OK"}, {4, "Další příklad"}};
  const std::pair<Qt::MouseButton, const char*> mouseButtons[] = {
      {Qt::LeftButton, "left"}, {Qt::RightButton, "right"}, {Qt::MiddleButton, "middle"}};
  for (const auto& [target, name] : targets) {
    for (const auto& [mouseButton, side] : mouseButtons) {
      QTest::addRow("%s on %s", side, name) << target << mouseButton;
    }
  }
}

void FormTest::onlyTheLeftButtonTakesTheFocusToAButton() {
  QFETCH(int, target);
  QFETCH(Qt::MouseButton, mouseButton);
  if (target >= 3) {  // on show only once an exercise runs
    StartWith("50");
    if (target == 4) {
      Answer(true);
    }
  }
  QPushButton* const button = Button(target);
  QVERIFY(button->isVisible());
  const auto& state = form_->ExerciseState();
  const int problems = state.ProblemCount;
  EnterLargestDividend("5");
  QSignalSpy clicks(button, &QPushButton::clicked);
  Click(button, mouseButton);

  const auto messages = Messages();
  QCOMPARE(messages.size(), mouseButton == Qt::LeftButton ? size_t{1} : size_t{0});
  QTRY_VERIFY(Edit(1)->hasFocus());
  QCOMPARE(Edit(1)->text(), QStringLiteral("5"));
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
  QVERIFY(!form_->isActiveWindow() && form_->focusWidget() == Edit(1));

  for (const QChar character : entry) {
    QTest::keyClick(form_->windowHandle(), character.toLatin1());
  }
  QTest::keyClick(form_->windowHandle(), Qt::Key_Tab);
  QTest::keyClick(form_->windowHandle(), Qt::Key_Space);

  const auto messages = Messages();
  if (accepted) {
    QVERIFY(messages.empty());
    QCOMPARE(form_->ExerciseState().LargestDividend, 50);
    QVERIFY(Label(4)->isVisible());
  } else {
    QCOMPARE(messages.size(), size_t{1});
    QCOMPARE(messages.front().Text, kWholeNumber);
    QVERIFY(!Label(4)->isVisible());
    QCOMPARE(form_->focusWidget(), Edit(1));
  }
}

void FormTest::messageBoxIsPlainCentredAndTitledAfterTheProgram() {
  EnterLargestDividend("1001");
  QTest::keyClick(Edit(1), Qt::Key_Tab);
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

QTEST_MAIN(vartik::FormTest)
#include "u_vartik_test.moc"
