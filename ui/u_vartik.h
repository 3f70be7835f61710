// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Vartik developers

#pragma once

#include <QWidget>

#include <memory>
#include <string_view>

#include "core/day_clock.h"
#include "core/exercise.h"

namespace Ui {
class TForm1;
}  // namespace Ui

namespace vartik {

// The drill's one window. Its layout lives in u_vartik.ui; the handlers below read the
// controls, call one operation of the exercise core, and show what it returns.
//
// The controls keep the stored layout's names:
//   Label1  heading                     Edit1    largest dividend (checked on leaving it)
//   Label2  description                 Button1  "Pokračuj": start an exercise
//   Label3  prompt for Edit1            Button2  "Konec", also Esc: end the program
//   Label4  the problem, "42 : 7 = "    Edit2    the learner's answer
//   Label5  "Správně", right verdict    Button3  "OK": judge the answer
//   Label6  "Chyba", wrong verdict      Button4  "Další příklad": next problem
//   Label7  score line                  Edit3    the right result after a wrong answer
// Label5/Label6, Edit2/Edit3 and Button3/Button4 share a place each and take turns.
class TForm1 : public QWidget {
 public:
  explicit TForm1(DayClock clock = UtcMillisecondsOfDay, QWidget* parent = nullptr);
  ~TForm1() override;

  TForm1(const TForm1&) = delete;
  TForm1& operator=(const TForm1&) = delete;
  TForm1(TForm1&&) = delete;
  TForm1& operator=(TForm1&&) = delete;

  [[nodiscard]] const TExerciseState& ExerciseState() const { return state_; }

 private:
  void Edit1Exit();
  void Button1Click();
  void Button2Click();
  void Button3Click();
  void Button4Click();

  // The drill's screens besides the parts always on show. Entry is the window as it opens.
  // Asking: the problem, the answer field and "OK", with the focus in the answer.
  void ShowAsking(const TProblem& problem, bool clearAnswer);
  // Right or Wrong: the verdict and "Další příklad"; after a wrong answer the right result
  // stands in the answer's place.
  void ShowVerdict(TAnswerVerdict verdict);
  void ShowScore(bool afterJudging);
  void RejectLargestDividend(std::string_view message);

  std::unique_ptr<Ui::TForm1> ui_;
  TExerciseState state_;
  DayClock clock_;
};

}  // namespace vartik
