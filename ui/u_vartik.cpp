// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Vartik developers

#include "ui/u_vartik.h"

#include <QCloseEvent>
#include <QKeySequence>
#include <QPoint>
#include <QShortcut>

#include <utility>

#include "ui/accessibility.h"
#include "ui/fixed_colours.h"
#include "ui/focus_exit_watch.h"
#include "ui/whole_pixels.h"
#include "ui_u_vartik.h"

namespace vartik {

namespace {

// Where the window opens, frame included: a hair off the screen's corner, so that on an
// 800 × 600 screen the window fills it.
constexpr QPoint kFramePosition{-4, -4};

// The controls, built before anything that looks for them; accessibility is told of the
// fields' interfaces before the first is made.
std::unique_ptr<Ui::TForm1> BuildForm(QWidget* window) {
  InstallAccessibility();
  auto form = std::make_unique<Ui::TForm1>();
  form->setupUi(window);
  return form;
}

}  // namespace

TForm1::TForm1(DayClock clock, QWidget* parent)
    : QWidget(parent),
      ui_(BuildForm(this)),
      drill_(std::move(clock)),
      player_(this, [this] { return drill_.MessageClosed(); }) {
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

void TForm1::Edit1Exit() { player_.Play(drill_.Edit1Exit(ui_->Edit1->text().toStdString())); }

void TForm1::Button1Click() { player_.Play(drill_.Button1Click()); }

void TForm1::Button2Click() { player_.Play(drill_.Button2Click()); }

void TForm1::Button3Click() { player_.Play(drill_.Button3Click(ui_->Edit2->text().toStdString())); }

void TForm1::Button4Click() { player_.Play(drill_.Button4Click()); }

void TForm1::closeEvent(QCloseEvent* event) {
  // The window is closing already, which is the end the drill answers with.
  drill_.FormClose();
  QWidget::closeEvent(event);
}

}  // namespace vartik
