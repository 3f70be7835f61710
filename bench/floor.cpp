// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Vartik developers

// The least a Qt Widgets window of the drill's size can cost: one label and one button, no
// style sheet, built with the program's flags. bench/startup_probe compares the program to it,
// on Linux and, cross-built, under Wine.

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QWidget>

int main(int argc, char* argv[]) {
  const QApplication application(argc, argv);
  QWidget window;
  window.resize(800, 553);
  // The probe waits for the label's text colour, so the label sits where it can be seen.
  QLabel label(QStringLiteral("Vartik"), &window);
  label.move(152, 8);
  QPushButton button(QStringLiteral("Konec"), &window);
  button.setGeometry(630, 450, 110, 35);
  window.show();
  return QApplication::exec();
}
