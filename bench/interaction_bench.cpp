// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Vartik developers

// Time from a click on "Pokračuj", "OK" or "Další příklad" to the changed window being on the
// X server's screen. Clicks go through the window handle, as the platform delivers them; the
// end is when the screen, read back over the program's own connection (so after every image
// the program sent before), shows the verdict appear or go.
//
//   interaction_bench [ROUNDS]
//
// One round is Pokračuj, OK (right answer), Další příklad, OK (wrong answer). Needs an X
// server without a compositor (Xvfb); the first round warms up and is reported on its own.

#include <QApplication>
#include <QColor>
#include <QElapsedTimer>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QTextStream>

#include <array>
#include <cstdlib>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "bench/quantile.h"
#include "tests/support/form_driver.h"

namespace vartik {
namespace {

constexpr int kDefaultRounds = 1000;
// A click that has not shown after this long is a fault, not a slow frame.
constexpr qint64 kGiveUpMs = 5000;

struct TClickStep {
  const char* Name;
  const char* Button;
  bool VerdictUp;                   // what the click leaves in the verdicts' place
  std::optional<bool> RightAnswer;  // typed into the answer field before the click
  double FirstMs = 0;
  std::vector<double> Ms;
};

// Plays the round through the window the form driver opens; its stepping clock deals a new
// problem at every click, the same ones on every run.
class TBench : TFormDriver {
 public:
  // Shows the window with 1000 entered; false when it never shows.
  [[nodiscard]] bool Open() {
    OpenForm();
    if (!QTest::qWaitForWindowExposed(form_.get())) {
      return false;
    }
    // The verdicts share one place; a pixel inside their padding shows which, if any, is up.
    probe_ = RightLabel()->mapToGlobal(QPoint(2, 2));
    EntryField()->setText(QStringLiteral("1000"));
    return true;
  }

  // Clicks and returns the milliseconds until the verdict place shows it is up (or not).
  double TimedClick(const char* button, bool verdictUp) {
    Settle();
    QWidget* const control = Control(QString::fromLatin1(button));
    QElapsedTimer timer;
    timer.start();
    Click(control);
    while (VerdictShown() != verdictUp) {
      QCoreApplication::processEvents();
      if (timer.elapsed() > kGiveUpMs) {
        QTextStream(stderr) << "interaction_bench: " << button
                            << " changed nothing on the screen\n";
        std::exit(1);
      }
    }
    return static_cast<double>(timer.nsecsElapsed()) / 1e6;
  }

  void Answer(bool right) {
    const int quotient = form_->ExerciseState().ExpectedQuotient;
    AnswerField()->setText(QString::number(right ? quotient : quotient + 1));
  }

 private:
  // Lets what the last step drew reach the screen, so that no click pays for the one before.
  static void Settle() { QTest::qWait(2); }

  [[nodiscard]] bool VerdictShown() const {
    const QColor colour = QGuiApplication::primaryScreen()
                              ->grabWindow(0, probe_.x(), probe_.y(), 1, 1)
                              .toImage()
                              .pixelColor(0, 0);
    return colour == QColor(0x00, 0xff, 0x00) || colour == QColor(0xff, 0x00, 0x00);
  }

  QPoint probe_;
};

void Print(std::span<const TClickStep> steps) {
  QTextStream out(stdout);
  out << qSetFieldWidth(14) << Qt::left << "click" << Qt::right << qSetFieldWidth(9);
  for (const char* heading : {"rounds", "median", "p90", "p99", "max", "first"}) {
    out << heading;
  }
  out << qSetFieldWidth(0) << '\n' << Qt::fixed << qSetRealNumberPrecision(2);
  for (const TClickStep& step : steps) {
    out << qSetFieldWidth(14) << Qt::left << QString::fromUtf8(step.Name) << Qt::right
        << qSetFieldWidth(9) << step.Ms.size();
    for (const double q : {0.5, 0.9, 0.99, 1.0}) {
      out << Quantile(step.Ms, q);
    }
    out << step.FirstMs << qSetFieldWidth(0) << '\n';
  }
  out << "(ms from the press to the changed window on the screen; first = the very first such "
         "click, not counted in the rest)\n";
}

}  // namespace
}  // namespace vartik

int main(int argc, char* argv[]) {
  const QApplication application(argc, argv);
  const int rounds = argc > 1 ? std::stoi(argv[1]) : vartik::kDefaultRounds;

  vartik::TBench bench;
  if (!bench.Open()) {
    QTextStream(stderr) << "interaction_bench: the window never showed\n";
    return 1;
  }

  // The round in order; each step's first click warms up and is reported apart.
  std::array<vartik::TClickStep, 4> steps{{{"Pokračuj", "Button1", false, std::nullopt, 0, {}},
                                      {"OK (right)", "Button3", true, true, 0, {}},
                                      {"Další příklad", "Button4", false, std::nullopt, 0, {}},
                                      {"OK (wrong)", "Button3", true, false, 0, {}}}};
  for (int round = 0; round <= rounds; ++round) {
    for (vartik::TClickStep& step : steps) {
      if (step.RightAnswer) {
        bench.Answer(*step.RightAnswer);
      }
      const double ms = bench.TimedClick(step.Button, step.VerdictUp);
      if (round == 0) {
        step.FirstMs = ms;
      } else {
        step.Ms.push_back(ms);
      }
    }
  }
  vartik::Print(steps);
  return 0;
}
