// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Vartik developers

#pragma once

#include <QLabel>
#include <QLineEdit>
#include <QPoint>
#include <QPushButton>
#include <QString>

#include <array>
#include <memory>

#include "core/day_clock.h"
#include "tests/support/stepping_clock.h"
#include "ui/u_vartik.h"

namespace vartik {

// Opens the window and plays the drill through it as a user does; shared by the window's
// test programs and benchmarks.
//
// The controls are found by their stored names once, when the window opens; a name the
// window lacks stops the program there with that name, in every build. The steps that can
// fail return false after saying why, so that the test checks them (QVERIFY) and stops at
// the line that asked for the step, while the program's other tests still run.
class TFormDriver {
 protected:
  // Shows a fresh window and makes it active: with no window manager nothing else does.
  void OpenForm(DayClock clock = SteppingClock());
  void CloseForm();

  // Any control by its stored name, for tables of names.
  [[nodiscard]] QWidget* Control(const QString& name) const;
  // The controls by their stored names: Edit1 to Edit3, Button1 to Button4, Label1 to Label7.
  [[nodiscard]] QLineEdit* Edit(int number) const;
  [[nodiscard]] QPushButton* Button(int number) const;
  [[nodiscard]] QLabel* Label(int number) const;

  // The same controls by what they are for.
  [[nodiscard]] QLineEdit* EntryField() const { return Edit(1); }  // the largest dividend
  [[nodiscard]] QPushButton* PokracujButton() const { return Button(1); }
  [[nodiscard]] QPushButton* KonecButton() const { return Button(2); }
  [[nodiscard]] QLineEdit* AnswerField() const { return Edit(2); }
  [[nodiscard]] QPushButton* OkButton() const { return Button(3); }
  [[nodiscard]] QPushButton* NextButton() const { return Button(4); }  // "Další příklad"
  [[nodiscard]] QLineEdit* RightResultField() const { return Edit(3); }
  [[nodiscard]] QLabel* ProblemLabel() const { return Label(4); }
  [[nodiscard]] QLabel* RightLabel() const { return Label(5); }
  [[nodiscard]] QLabel* WrongLabel() const { return Label(6); }
  [[nodiscard]] QLabel* ScoreLabel() const { return Label(7); }

  // A press and release of one mouse button through the window, the way the platform
  // delivers a real click.
  void Click(QWidget* control, Qt::MouseButton button = Qt::LeftButton) const;
  void ClickAt(QPoint point, Qt::MouseButton button = Qt::LeftButton) const;
  // Gives the entry the focus, selects what it holds and types the text over it.
  [[nodiscard]] bool EnterLargestDividend(const QString& text) const;
  [[nodiscard]] bool FocusEntry() const;
  // Enters the largest dividend and clicks "Pokračuj", which must deal a problem.
  [[nodiscard]] bool StartWith(const QString& largestDividend) const;
  // Types the right result, or one more, and clicks "OK".
  void Answer(bool right) const;
  [[nodiscard]] QString Score() const { return ScoreLabel()->text(); }
  // Saves the window's client area as the screen shows it, once the last change is drawn.
  [[nodiscard]] bool SaveAsShown(const QString& path) const;

  std::unique_ptr<TForm1> form_;

 private:
  std::array<QLineEdit*, 3> edits_{};
  std::array<QPushButton*, 4> buttons_{};
  std::array<QLabel*, 7> labels_{};
};

}  // namespace vartik
