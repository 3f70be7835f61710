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

  void ShowProblem(const TProblem& problem);
  void ShowScore(bool afterJudging);
  void RejectLargestDividend(std::string_view message);

  std::unique_ptr<Ui::TForm1> ui_;
  TExerciseState state_;
  DayClock clock_;
};

}  // namespace vartik
