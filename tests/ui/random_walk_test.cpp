// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Vartik developers

// A long seeded walk through the real window: clicks, typing, pastes and keys as a child
// might make them, with the drill's rules checked after every single action.
//
// VARTIK_WALK_SEED picks one seed (otherwise a few fixed ones run), VARTIK_WALK_ACTIONS the
// number of actions per seed. A failure names its seed and step, so it can be replayed.

#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdint>
#include <deque>
#include <functional>
#include <iostream>
#include <map>
#include <optional>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "core/exercise.h"
#include "tests/support/form_driver.h"
#include "tests/support/message_answerer.h"
#include "tests/support/reference.h"
#include "tests/support/to_qstring.h"
#include "ui/u_vartik.h"
#include "walk_watchdog.h"

namespace vartik {
namespace {

constexpr int kDefaultActions = 20'000;
constexpr std::array<std::uint32_t, 3> kDefaultSeeds{1, 2, 3};
// How many of the last actions a failure report lists.
constexpr std::size_t kActionsReported = 12;

enum class TAction {
  ClickControl,
  ClickEmptySpace,
  Type,
  TypeAnswer,
  Paste,
  Tab,
  BackTab,
  Enter,
  Space,
  Backspace,
  SelectAll,
  NewLargestDividend,
  Konec,
  Escape,
};

struct TActionKind {
  TAction Action;
  const char* Name;  // for the failure report
  double Weight;     // relative frequency
};

constexpr std::array<TActionKind, 14> kActions{{
    {TAction::ClickControl, "click a control", 28.0},
    {TAction::ClickEmptySpace, "click empty space", 4.0},
    {TAction::Type, "type", 14.0},
    {TAction::TypeAnswer, "type an answer", 12.0},
    {TAction::Paste, "paste", 4.0},
    {TAction::Tab, "Tab", 8.0},
    {TAction::BackTab, "Shift+Tab", 5.0},
    {TAction::Enter, "Enter", 5.0},
    {TAction::Space, "Space", 5.0},
    {TAction::Backspace, "Backspace", 5.0},
    {TAction::SelectAll, "Ctrl+A", 3.0},
    {TAction::NewLargestDividend, "new largest dividend", 8.0},
    {TAction::Konec, "click Konec", 0.5},
    {TAction::Escape, "Esc", 0.5},
}};

using TAnswer = TMessageAnswerer::TAnswer;

// How a message box is answered, equally often each.
constexpr std::array<std::pair<TAnswer, const char*>, 3> kBoxAnswers{{
    {TAnswer::Return, "Return"},
    {TAnswer::Escape, "Esc"},
    {TAnswer::Click, "a click on its button"},
}};

// What a child's fingers produce: digits, signs, blanks, Czech letters, other scripts' digits,
// emoji, and control characters that a keyboard sends but a field must not show.
const std::array<QString, 16> kTypedPieces{
    QStringLiteral(" "),
    QStringLiteral("+"),
    QStringLiteral("-"),
    QStringLiteral("č"),
    QStringLiteral("Ř"),
    QStringLiteral("ů"),
    QStringLiteral("x"),
    QStringLiteral("."),
    QStringLiteral("\u00a0"),
    QStringLiteral("\u0663"),
    QStringLiteral("½"),
    QStringLiteral("\U0001F600"),
    QStringLiteral("\U0001F44D\U0001F3FD"),
    QStringLiteral("\x01"),
    QStringLiteral("\x7f"),
    QStringLiteral("\u200b"),
};

// Pasted text may hold what no key types: tabs, line breaks, a NUL.
const std::array<QString, 5> kPastedOnly{QStringLiteral("\t"), QStringLiteral("\n"),
                                         QStringLiteral("\r\n"), QString(QChar(0)),
                                         QStringLiteral("  ")};

const QRegularExpression kProblemPattern(QStringLiteral("^(\\d+) : (\\d+) = $"));
const QRegularExpression kScorePattern(
    QStringLiteral("^Počet příkladů: (\\d+) {2,3}Počet chyb: (\\d+) $"));

const QString kWholeNumber = ToQString(MsgWholeNumber);
const QString kTooLarge = ToQString(MsgTooLarge);

std::optional<std::int32_t> ReadNumber(const QString& text) {
  return ReferenceTextToInt(text.toStdString());
}

// Whether leaving the entry field with this text goes through without a message.
bool EntryPasses(const QString& text) {
  const std::string bytes = text.toStdString();
  const auto number = ReferenceTextToInt(bytes);
  return ReferenceBlank(bytes) ||
         (number && *number >= kLeastLargestDividend && *number <= kMostLargestDividend);
}

std::discrete_distribution<std::size_t> ActionPicker() {
  std::array<double, kActions.size()> weights{};
  std::transform(kActions.begin(), kActions.end(), weights.begin(),
                 [](const TActionKind& kind) { return kind.Weight; });
  return {weights.begin(), weights.end()};
}

QString AnswerName(TAnswer answer) {
  const auto* const found =
      std::ranges::find(kBoxAnswers, answer, &std::pair<TAnswer, const char*>::first);
  return QString::fromLatin1(found->second);
}

// What the checks compare against: the window as it was before the gesture.
struct TBefore {
  TExerciseState State;
  QString Entry;
  QString Answer;
  bool EntryFocused = false;
};

// Reaches the window through the form driver. Its own Click and Key are gestures: each one
// is checked against the window as it was before.
class TWalk : TFormDriver {
 public:
  TWalk(std::uint32_t seed, TStepWatchdog& watchdog)
      : seed_(seed),
        random_(seed),
        pickAction_(ActionPicker()),
        tick_(seed % kMillisecondsPerDay),
        watchdog_(watchdog) {
    answerer_.AnswerBy([this] {
      const auto& [answer, name] =
          kBoxAnswers.at(static_cast<std::size_t>(Below(kBoxAnswers.size())));
      Note(QStringLiteral("[box: %1]").arg(QString::fromLatin1(name)));
      return answer;
    });
  }

  // Runs the walk; returns what went wrong first, or nothing.
  QString Run(int actions) {
    if (QString fault = OpenWindow(); !fault.isEmpty()) {
      return fault;
    }
    for (int step = 1; step <= actions; ++step) {
      const TActionKind& action = kActions.at(pickAction_(random_));
      recent_.emplace_back();
      if (recent_.size() > kActionsReported) {
        recent_.pop_front();
      }
      watchdog_.Begin(seed_, step, QString::fromLatin1(action.Name));
      Perform(action);
      watchdog_.End();
      actionsRun_ = step;
      if (!faults_.isEmpty()) {
        return Report(step);
      }
    }
    return {};
  }

  [[nodiscard]] int ActionsRun() const { return actionsRun_; }
  [[nodiscard]] int WindowsOpened() const { return windowsOpened_; }
  [[nodiscard]] int Judged() const { return judged_; }
  [[nodiscard]] int Messages() const { return messages_; }
  [[nodiscard]] int MessagesClicked() const { return messagesClicked_; }

 private:
  QString OpenWindow() {
    CloseForm();
    // A clock of its own per seed, so that a replay deals the same problems.
    OpenForm([this] {
      tick_ = (tick_ + std::uniform_int_distribution<MillisecondsOfDay>(1, 1000)(random_)) %
              kMillisecondsPerDay;
      return tick_;
    });
    for (int number = 1; number <= 4; ++number) {
      QPushButton* const button = Button(number);
      QObject::connect(button, &QPushButton::clicked, form_.get(),
                       [this, button] { ++clicks_[button]; });
    }
    problem_.clear();
    ++windowsOpened_;
    if (!QTest::qWaitForWindowActive(form_.get())) {
      return QStringLiteral("seed %1: the window did not become active").arg(seed_);
    }
    return {};
  }

  // Clicks the button gave during the current action.
  [[nodiscard]] int Clicks(QPushButton* button) const {
    const auto found = clicks_.find(button);
    return found == clicks_.end() ? 0 : found->second;
  }

  int Below(int n) { return std::uniform_int_distribution<int>(0, n - 1)(random_); }
  bool OneIn(int n) { return Below(n) == 0; }

  [[nodiscard]] TBefore Snapshot() const {
    return {form_->ExerciseState(), EntryField()->text(), AnswerField()->text(),
            form_->focusWidget() == EntryField()};
  }

  // Notes what an action did in detail, for the failure report.
  void Note(const QString& detail) { recent_.back() += detail + QLatin1Char(' '); }

  void Perform(const TActionKind& kind) {
    Note(QString::fromLatin1(kind.Name) + QLatin1Char(':'));
    switch (kind.Action) {
      case TAction::ClickControl:
        ClickControl();
        break;
      case TAction::ClickEmptySpace:
        ClickEmptySpace();
        break;
      case TAction::Type:
        Type(RandomText(1 + Below(6), false));
        break;
      case TAction::TypeAnswer:
        TypeAnswer();
        break;
      case TAction::Paste:
        Paste();
        break;
      case TAction::Tab:
        Key(Qt::Key_Tab);
        break;
      case TAction::BackTab:
        Key(Qt::Key_Tab, Qt::ShiftModifier);
        break;
      case TAction::Enter:
        Key(OneIn(2) ? Qt::Key_Return : Qt::Key_Enter);
        break;
      case TAction::Space:
        Key(Qt::Key_Space);
        break;
      case TAction::Backspace:
        Key(Qt::Key_Backspace);
        break;
      case TAction::SelectAll:
        Key(Qt::Key_A, Qt::ControlModifier);
        break;
      case TAction::NewLargestDividend:
        NewLargestDividend();
        break;
      case TAction::Konec:
        Click(KonecButton());
        break;
      case TAction::Escape:
        Key(Qt::Key_Escape);
        break;
    }
  }

  // One click or key press, checked against the window as it was just before. Once a check
  // has failed the rest of the action is skipped.
  void Gesture(const std::function<void()>& deliver, bool escape = false) {
    if (!faults_.isEmpty()) {
      return;
    }
    const TBefore before = Snapshot();
    clicks_.clear();
    deliver();
    QCoreApplication::processEvents();  // what the event loop does between two gestures
    Check(before, escape);
  }

  // Clicks through the window, the way the platform delivers a real click.
  void ClickAt(QPoint point) {
    Note(QStringLiteral("(%1,%2)").arg(point.x()).arg(point.y()));
    Gesture([&] { TFormDriver::ClickAt(point); });
  }
  void Click(QWidget* control) {
    Note(control->objectName());
    ClickAt(control->mapTo(form_.get(), control->rect().center()));
  }

  // Any control on show but "Konec", which has an action of its own so as not to end the
  // window every few steps.
  void ClickControl() {
    std::vector<QWidget*> shown;
    for (auto* const control : form_->findChildren<QWidget*>()) {
      if (control->isVisible() && control != KonecButton()) {
        shown.push_back(control);
      }
    }
    Click(shown.at(static_cast<std::size_t>(Below(static_cast<int>(shown.size())))));
  }

  void ClickEmptySpace() {
    const QRect area = form_->rect();
    for (;;) {
      const QPoint point(area.left() + Below(area.width()), area.top() + Below(area.height()));
      if (form_->childAt(point) == nullptr) {
        ClickAt(point);
        return;
      }
    }
  }

  void Key(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    Gesture([&] { QTest::keyClick(form_->windowHandle(), key, modifiers); }, key == Qt::Key_Escape);
  }

  // Each piece goes as one key press to whatever holds the focus, with the key code a
  // keyboard gives it.
  void Type(const QStringList& pieces) {
    Note(QStringLiteral("\"%1\"").arg(pieces.join(QString()).toHtmlEscaped()));
    for (const QString& piece : pieces) {
      const QChar first = piece.front();
      const auto key = first.unicode() > ' ' && first.unicode() < 0x7f
                           ? static_cast<Qt::Key>(first.toUpper().unicode())
                           : (first == QLatin1Char(' ') ? Qt::Key_Space : Qt::Key_unknown);
      Gesture([&] {
        QTest::sendKeyEvent(QTest::Click, form_->windowHandle(), key, piece, Qt::NoModifier);
      });
    }
  }

  QStringList RandomText(int length, bool pasted) {
    QStringList pieces;
    for (int i = 0; i < length; ++i) {
      if (OneIn(2)) {
        pieces << QString::number(Below(10));
      } else if (pasted && OneIn(4)) {
        pieces << kPastedOnly.at(static_cast<std::size_t>(Below(kPastedOnly.size())));
      } else {
        pieces << kTypedPieces.at(static_cast<std::size_t>(Below(kTypedPieces.size())));
      }
    }
    return pieces;
  }

  // The right result, a near miss, or the right result with a sign or blanks around it; mostly
  // "OK" is clicked next. After a verdict, mostly the next problem is asked for first.
  void TypeAnswer() {
    if (NextButton()->isVisible() && !OneIn(3)) {
      Click(NextButton());
    }
    const int expected = form_->ExerciseState().ExpectedQuotient;
    const std::array<QString, 6> answers{QString::number(expected),
                                         QString::number(expected),
                                         QString::number(expected + (OneIn(2) ? 1 : -1)),
                                         QStringLiteral("+%1").arg(expected),
                                         QStringLiteral(" %1").arg(expected),
                                         QStringLiteral("%1 ").arg(expected)};
    if (AnswerField()->isVisible() && form_->focusWidget() != AnswerField()) {
      Click(AnswerField());
    }
    Key(Qt::Key_A, Qt::ControlModifier);
    Type(answers.at(static_cast<std::size_t>(Below(answers.size())))
             .split(QString(), Qt::SkipEmptyParts));
    if (OkButton()->isVisible() && !OneIn(3)) {
      Click(OkButton());
    }
  }

  void Paste() {
    const QString text = RandomText(5 + Below(8), true).join(QString());
    Note(QStringLiteral("\"%1\"").arg(text.toHtmlEscaped()));
    QApplication::clipboard()->setText(text);
    Key(Qt::Key_V, Qt::ControlModifier);
  }

  // Mostly a good one, sometimes one out of range or none at all.
  void NewLargestDividend() {
    QString entry;
    switch (Below(10)) {
      case 0:
        entry = QString::number(Below(10));
        break;
      case 1:
        entry = QString::number(1001 + Below(9000));
        break;
      case 2:
        entry = std::array{QStringLiteral("   "), QStringLiteral("-5"), QStringLiteral("12a"),
                           QString()}
                    .at(static_cast<std::size_t>(Below(4)));
        break;
      default:
        entry = QString::number(kLeastLargestDividend +
                                Below(kMostLargestDividend - kLeastLargestDividend + 1));
        break;
    }
    Click(EntryField());
    Key(Qt::Key_A, Qt::ControlModifier);
    if (entry.isEmpty()) {
      Key(Qt::Key_Backspace);
    } else {
      Type(entry.split(QString(), Qt::SkipEmptyParts));
    }
  }

  [[nodiscard]] bool HoldsFocusAllSelected(const QLineEdit* field) const {
    return form_->focusWidget() == field && field->selectedText() == field->text();
  }

  void Check(const TBefore& before, bool escape) {
    QStringList& faults = faults_;
    const auto expect = [&faults](bool holds, const QString& what) {
      if (!holds) {
        faults << what;
      }
    };
    const auto messages = answerer_.Take();
    messages_ += static_cast<int>(messages.size());

    expect(QApplication::activeModalWidget() == nullptr, QStringLiteral("a modal box is open"));
    for (const QWidget* const window : QApplication::topLevelWidgets()) {
      expect(qobject_cast<const QMessageBox*>(window) == nullptr || !window->isVisible(),
             QStringLiteral("a message box is still on show"));
    }
    expect(messages.size() <= 1, QStringLiteral("%1 boxes for one action").arg(messages.size()));
    for (const auto& message : messages) {
      expect(message.Text == kWholeNumber || message.Text == kTooLarge,
             QStringLiteral("unknown message \"%1\"").arg(message.Text));
      // A box closes on the first Return, Esc or click of its button, whatever came before.
      expect(message.Answers == 1, QStringLiteral("the box took %1 answers by %2 to close")
                                       .arg(message.Answers)
                                       .arg(AnswerName(message.AnsweredBy)));
      messagesClicked_ += message.AnsweredBy == TAnswer::Click ? 1 : 0;
    }

    const bool ends = escape || Clicks(KonecButton()) > 0;
    expect(form_->isVisible() != ends,
           ends ? QStringLiteral("the window stayed open")
                : QStringLiteral("the window closed without Konec or Esc"));
    if (!form_->isVisible()) {
      if (faults.isEmpty()) {
        Note(QStringLiteral("[window closed, a new one opened]"));
        if (QString fault = OpenWindow(); !fault.isEmpty()) {
          faults << fault;
        }
      }
      return;
    }

    const TExerciseState& state = form_->ExerciseState();
    CheckCounts(before, !messages.empty(), expect);
    CheckShared(expect);
    CheckProblem(expect);

    for (int number = 1; number <= 4; ++number) {
      expect(!Button(number)->isDown(),
             Button(number)->objectName() + QStringLiteral(" left drawn pressed"));
    }
    for (const QLineEdit* const field : {EntryField(), AnswerField()}) {
      expect(field->text().size() <= 4,
             QStringLiteral("%1 holds \"%2\"").arg(field->objectName(), field->text()));
    }
    if (state.LargestDividend != before.State.LargestDividend) {
      expect(ReadNumber(before.Entry) == state.LargestDividend,
             QStringLiteral("largest dividend %1 is not the entry \"%2\"")
                 .arg(state.LargestDividend)
                 .arg(before.Entry));
    }
    if (!messages.empty()) {
      expect(HoldsFocusAllSelected(EntryField()),
             QStringLiteral("after a message the entry does not hold the focus"));
    } else if (before.EntryFocused && form_->focusWidget() != EntryField()) {
      expect(EntryPasses(before.Entry),
             QStringLiteral("the entry \"%1\" was left without a message").arg(before.Entry));
    }
    const QString score = Score();
    if (!score.isEmpty()) {
      const auto match = kScorePattern.match(score);
      expect(match.hasMatch() && match.captured(1).toInt() == state.ProblemCount &&
                 match.captured(2).toInt() == state.ErrorCount,
             QStringLiteral("score line \"%1\" for %2 problems, %3 errors")
                 .arg(score)
                 .arg(state.ProblemCount)
                 .arg(state.ErrorCount));
    }
  }

  template <typename Expect>
  void CheckCounts(const TBefore& before, bool boxShown, const Expect& expect) {
    const TExerciseState& state = form_->ExerciseState();
    const TExerciseState& old = before.State;
    expect(
        state.ProblemCount >= 0 && state.ErrorCount >= 0 && state.ErrorCount <= state.ProblemCount,
        QStringLiteral("%1 problems, %2 errors").arg(state.ProblemCount).arg(state.ErrorCount));
    const bool unchanged =
        state.ProblemCount == old.ProblemCount && state.ErrorCount == old.ErrorCount;
    if (Clicks(OkButton()) > 0) {
      const auto answer = ReadNumber(before.Answer);
      if (!answer) {
        expect(unchanged, QStringLiteral("unreadable answer \"%1\" judged").arg(before.Answer));
        expect(HoldsFocusAllSelected(AnswerField()),
               QStringLiteral("after an unreadable answer its field has not the focus"));
        return;
      }
      ++judged_;
      const bool right = *answer == old.ExpectedQuotient;
      expect(state.ProblemCount == old.ProblemCount + 1 &&
                 state.ErrorCount == old.ErrorCount + (right ? 0 : 1) && state.Answer == *answer,
             QStringLiteral("answer \"%1\" to %2 counted as %3 problems, %4 errors (were %5, %6)")
                 .arg(before.Answer)
                 .arg(old.ExpectedQuotient)
                 .arg(state.ProblemCount)
                 .arg(state.ErrorCount)
                 .arg(old.ProblemCount)
                 .arg(old.ErrorCount));
      expect(RightLabel()->isVisible() == right && WrongLabel()->isVisible() != right &&
                 NextButton()->isVisible(),
             QStringLiteral("wrong verdict on show for \"%1\"").arg(before.Answer));
      if (!right) {
        expect(RightResultField()->isVisible() &&
                   RightResultField()->text() == QString::number(old.ExpectedQuotient),
               QStringLiteral("the right result is not shown after a wrong answer"));
      }
    } else if (Clicks(PokracujButton()) > 0 && !boxShown) {
      expect(state.ProblemCount == 0 && state.ErrorCount == 0,
             QStringLiteral("Pokračuj did not start counting again"));
    } else {
      expect(unchanged, QStringLiteral("counts changed without OK or Pokračuj"));
    }
  }

  template <typename Expect>
  void CheckShared(const Expect& expect) {
    const auto onShow = [](const QWidget* a, const QWidget* b) {
      return int{a->isVisible()} + int{b->isVisible()};
    };
    expect(onShow(RightLabel(), WrongLabel()) <= 1, QStringLiteral("both verdicts on show"));
    const int answers = onShow(AnswerField(), RightResultField());
    const int buttons = onShow(OkButton(), NextButton());
    // Once a problem is on show, each place always holds exactly one of its pair.
    const int wanted = ProblemLabel()->isVisible() ? 1 : 0;
    expect(answers == wanted,
           QStringLiteral("%1 of Edit2 and Edit3 on show, wanted %2").arg(answers).arg(wanted));
    expect(buttons == wanted,
           QStringLiteral("%1 of Button3 and Button4 on show, wanted %2").arg(buttons).arg(wanted));
  }

  template <typename Expect>
  void CheckProblem(const Expect& expect) {
    const TExerciseState& state = form_->ExerciseState();
    const QString text = ProblemLabel()->text();
    if (text != problem_) {
      expect(Clicks(PokracujButton()) + Clicks(NextButton()) > 0,
             QStringLiteral("a problem was dealt without Pokračuj or Další příklad"));
      problem_ = text;
      dealtUnder_ = state.LargestDividend;
    }
    if (!ProblemLabel()->isVisible()) {
      return;
    }
    const auto match = kProblemPattern.match(text);
    const TProblem shown{match.captured(1).toInt(), match.captured(2).toInt(),
                         state.ExpectedQuotient};
    const std::string_view broken = match.hasMatch() ? BrokenDealRule(shown, dealtUnder_)
                                                     : std::string_view("not \"a : b = \"");
    expect(broken.empty(), QStringLiteral("problem \"%1\" dealt under %2, expected quotient %3: %4")
                               .arg(text)
                               .arg(dealtUnder_)
                               .arg(state.ExpectedQuotient)
                               .arg(ToQString(broken)));
  }

  [[nodiscard]] QString Report(int step) const {
    QString report = QStringLiteral("seed %1, step %2: %3\nlast actions, oldest first:\n")
                         .arg(seed_)
                         .arg(step)
                         .arg(faults_.join(QStringLiteral("; ")));
    for (const QString& action : recent_) {
      report += QStringLiteral("  ") + action + QLatin1Char('\n');
    }
    return report + QStringLiteral("replay: VARTIK_WALK_SEED=%1 VARTIK_WALK_ACTIONS=%2")
                        .arg(seed_)
                        .arg(step);
  }

  std::uint32_t seed_;
  std::mt19937 random_;
  std::discrete_distribution<std::size_t> pickAction_;
  MillisecondsOfDay tick_;
  TStepWatchdog& watchdog_;
  TMessageAnswerer answerer_;
  std::map<const QPushButton*, int> clicks_;  // during the current action
  QString problem_;                           // the problem text last seen
  std::int32_t dealtUnder_ = 0;               // the largest dividend when that text appeared
  std::deque<QString> recent_;
  QStringList faults_;  // what the first failed check found
  int actionsRun_ = 0;
  int windowsOpened_ = 0;
  int judged_ = 0;
  int messages_ = 0;
  int messagesClicked_ = 0;
};

}  // namespace

class RandomWalkTest : public QObject {
  Q_OBJECT

 private slots:
  void walk_data();
  void walk();

 private:
  TStepWatchdog watchdog_;
};

namespace {

QByteArray RowName(std::uint32_t seed) { return "seed " + QByteArray::number(seed); }

}  // namespace

void RandomWalkTest::walk_data() {
  QTest::addColumn<std::uint32_t>("seed");
  bool set = false;
  const auto chosen =
      static_cast<std::uint32_t>(qEnvironmentVariable("VARTIK_WALK_SEED").toUInt(&set));
  if (set) {
    QTest::newRow(RowName(chosen)) << chosen;
    return;
  }
  for (const std::uint32_t seed : kDefaultSeeds) {
    QTest::newRow(RowName(seed)) << seed;
  }
}

void RandomWalkTest::walk() {
  QFETCH(std::uint32_t, seed);
  bool set = false;
  int actions = qEnvironmentVariableIntValue("VARTIK_WALK_ACTIONS", &set);
  if (!set) {
    actions = kDefaultActions;
  }
  const auto started = std::chrono::steady_clock::now();
  TWalk walk(seed, watchdog_);
  const QString fault = walk.Run(actions);
  const auto seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
  // Past Qt Test's limit on warnings (the offscreen platform warns at every box) qInfo is
  // silenced, so the summary goes straight out.
  std::cout << "seed " << seed << ": " << walk.ActionsRun() << " actions in "
            << QString::number(seconds, 'f', 1).toStdString() << " s, " << walk.Judged()
            << " answers judged, " << walk.Messages() << " messages (" << walk.MessagesClicked()
            << " closed by a click), " << walk.WindowsOpened() << " windows opened" << std::endl;
  std::cerr << fault.toStdString() << std::endl;  // Qt Test cuts a long message short
  QVERIFY2(fault.isEmpty(), qPrintable(fault));
}

}  // namespace vartik

// A walk may take longer than Qt Test's five minutes for one test function; the watchdog
// above catches a hang step by step instead.
int main(int argc, char* argv[]) {
  if (!qEnvironmentVariableIsSet("QTEST_FUNCTION_TIMEOUT")) {
    qputenv("QTEST_FUNCTION_TIMEOUT", "86400000");
  }
  const QApplication application(argc, argv);
  vartik::RandomWalkTest test;
  return QTest::qExec(&test, argc, argv);
}

#include "random_walk_test.moc"
