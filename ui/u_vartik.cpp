// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Vartik developers

#include "ui/u_vartik.h"

#include <QKeySequence>
#include <QPoint>
#include <QShortcut>
#include <QString>

#include <string_view>
#include <utility>

#include "core/problem.h"
#include "ui/accessibility.h"
#include "ui/fixed_colours.h"
#include "ui/focus_exit_watch.h"
#include "ui/presentation.h"
#include "ui/whole_pixels.h"
#include "ui_u_vartik.h"

namespace vartik {

namespace {

// Where the window opens, frame included: a hair off the screen's corner, so that on an
// 800 × 600 screen the window fills it.
constexpr QPoint kFramePosition{-4, -4};

QString ToQString(std::string_view text) {
  return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

}  // namespace

TForm1::TForm1(DayClock clock, QWidget* parent)
    : QWidget(parent), ui_(std::make_unique<Ui::TForm1>()), clock_(std::move(clock)) {
  InstallAccessibility();
  ui_->setupUi(this);
  move(kFramePosition);
  KeepFramesWhole(this);
  KeepFixedColoursLegible(this, {ui_->Label1, ui_->Edit1, ui_->Edit2, ui_->Button3});

  connect(ui_->Button1, &QPushButton::clicked, this, &TForm1::Button1Click);
  connect(ui_->Button2, &QPushButton::clicked, this, &TForm1::Button2Click);
  connect(ui_->Button3, &QPushButton::clicked, this, &TForm1::Button3Click);
  connect(ui_->Button4, &QPushButton::clicked, this, &TForm1::Button4Click);
  new TFocusExitWatch(ui_->Edit1, [this] { Edit1Exit(); });
  // Esc presses "Konec" wherever the focus is; the focus stays put, so no entry check runs.
  auto* const escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
  connect(escape, &QShortcut::activated, ui_->Button2, &QPushButton::click);

  ui_->Edit1->setFocus(Qt::ActiveWindowFocusReason);
}

TForm1::~TForm1() = default;

void TForm1::Edit1Exit() {
  const TEntryVerdict verdict = CheckLargestDividend(state_, ui_->Edit1->text().toStdString());
  if (const auto message = MessageFor(verdict)) {
    RejectLargestDividend(*message);
  }
}

void TForm1::RejectLargestDividend(std::string_view message) {
  // The entry is the window's focus before the box opens too, so that as the box closes the
  // window hands the focus back to it and to no button on the way. Its text is selected only
  // then: a selection now would be read out before the box.
  ui_->Edit1->setFocus(Qt::OtherFocusReason);
  ShowMessage(this, ToQString(message), [this] { FocusControl(ui_->Edit1); });
}

void TForm1::Button1Click() {
  const auto problem = StartExercise(state_, clock_);
  if (!problem) {  // the largest dividend stored is too small to deal from
    RejectLargestDividend(MsgWholeNumber);
    return;
  }
  // A new exercise always starts by asking, whatever the last one showed; the answer field
  // keeps its text, selected, so that typing replaces it.
  ShowAsking(*problem, false);
  ShowScore(false);
}

void TForm1::Button2Click() { close(); }

void TForm1::Button3Click() {
  const TAnswerVerdict verdict = JudgeAnswer(state_, ui_->Edit2->text().toStdString());
  if (verdict == TAnswerVerdict::avUnreadable) {
    FocusControl(ui_->Edit2);
    return;
  }
  ShowVerdict(verdict);
  ShowScore(true);
  // The focus rests on the window itself now, so a screen reader hears the news through it.
  AnnounceAtFocus(this, {ui_->Label5, ui_->Label6, ui_->Edit3, ui_->Label7});
}

void TForm1::Button4Click() {
  const auto problem = NextProblem(state_, clock_);
  if (!problem) {  // the largest dividend stored is too small to deal from
    RejectLargestDividend(MsgWholeNumber);
    return;
  }
  ShowAsking(*problem, true);
}

void TForm1::ShowAsking(const TProblem& problem, bool clearAnswer) {
  HideControl(ui_->Label5);
  HideControl(ui_->Label6);
  ui_->Label4->setText(ToQString(ProblemText(problem)));
  ui_->Label4->adjustSize();
  // A screen reader names the answer field only; this tells it which problem it answers.
  ui_->Edit2->setAccessibleDescription(ui_->Label4->text().trimmed());
  HideControl(ui_->Edit3);
  ui_->Label4->show();
  ui_->Edit2->show();
  ui_->Button3->show();
  FocusControl(ui_->Edit2);
  // Cleared once it has the focus: a field cleared first reports its caret moving before its
  // focus, and a screen reader then takes it for focused already and never reads it out.
  if (clearAnswer) {
    ui_->Edit2->clear();
  }
  // Hidden once the focus has left it, so that it never passes through the window.
  HideControl(ui_->Button4);
}

void TForm1::ShowVerdict(TAnswerVerdict verdict) {
  HideControl(ui_->Button3);
  ui_->Button4->show();
  if (verdict == TAnswerVerdict::avRight) {
    ShowAndAnnounce(ui_->Label5);
  } else {
    ShowAndAnnounce(ui_->Label6);
    HideControl(ui_->Edit2);
    ui_->Edit3->show();
    ui_->Edit3->setText(QString::number(state_.ExpectedQuotient));
  }
}

void TForm1::ShowScore(bool afterJudging) {
  ui_->Label7->setText(ToQString(ScoreLine(state_, afterJudging)));
  ui_->Label7->adjustSize();
}

}  // namespace vartik
