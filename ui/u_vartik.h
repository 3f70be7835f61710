// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Vartik developers

#pragma once

#include <QWidget>

#include <memory>

#include "core/day_clock.h"
#include "core/drill.h"
#include "core/exercise.h"
#include "ui/step_player.h"

namespace Ui {
class TForm1;
}  // namespace Ui

namespace vartik {

// The drill's one window. Its layout lives in u_vartik.ui; each handler below hands its event
// to the drill, with the text of the field it reads, and carries out the steps it answers.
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

  [[nodiscard]] const TExerciseState& ExerciseState() const { return drill_.State(); }

 protected:
  // The close box, or any other way the window closes.
  void closeEvent(QCloseEvent* event) override;

 private:
  void Edit1Exit();
  void Button1Click();
  void Button2Click();
  void Button3Click();
  void Button4Click();

  std::unique_ptr<Ui::TForm1> ui_;
  TDrill drill_;
  TStepPlayer player_;
};

}  // namespace vartik
