// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Vartik developers

// The bare window of bench/floor.cpp with parts of the program added, named on the command
// line, so that bench/startup_probe can show what each part costs to the first frame:
//
//   startup_parts [sheet] [fonts] [icon] [accessibility] [form]
//
// sheet          the program's style sheet without its fonts: colours and backgrounds
// fonts          the fonts the style sheet names, with their sizes
// icon           the window icon and the names the program gives the toolkit
// accessibility  the program's accessibility set-up
// form           the program's window itself (its .ui form with the whole style sheet, and
//                what the window class sets up) in place of the bare window
//
// The label and button of the bare window carry the names of the program's heading and
// "Konec", so that the sheet's rules for those reach them.

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <memory>

#include "bench/startup_sheet.h"
#include "ui/accessibility.h"
#include "ui/application_identity.h"
#include "ui/u_vartik.h"

int main(int argc, char* argv[]) {
  const QApplication application(argc, argv);
  const QStringList parts = QApplication::arguments().mid(1);
  if (parts.contains(QStringLiteral("icon"))) {
    QApplication::setApplicationName(vartik::ApplicationTitle(QApplication::arguments().front()));
    QApplication::setWindowIcon(vartik::ApplicationIcon());
    QGuiApplication::setDesktopFileName(vartik::DesktopFileName());
  }
  if (parts.contains(QStringLiteral("accessibility"))) {
    vartik::InstallAccessibility();
  }
  if (parts.contains(QStringLiteral("form"))) {
    vartik::TForm1 form;
    form.show();
    return QApplication::exec();
  }
  QWidget window;
  window.setObjectName(QStringLiteral("Form1"));
  window.resize(800, 553);
  if (parts.contains(QStringLiteral("fonts"))) {
    window.setStyleSheet(QString::fromUtf8(vartik::bench::kSheetWithFonts));
  } else if (parts.contains(QStringLiteral("sheet"))) {
    window.setStyleSheet(QString::fromUtf8(vartik::bench::kSheetWithoutFonts));
  }
  // The probe waits for the label's text colour (black bare, the heading's blue with the sheet).
  QLabel label(QStringLiteral("Vartik"), &window);
  label.setObjectName(QStringLiteral("Label1"));
  label.move(152, 8);
  QPushButton button(QStringLiteral("Konec"), &window);
  button.setObjectName(QStringLiteral("Button2"));
  button.setGeometry(630, 450, 110, 35);
  window.show();
  return QApplication::exec();
}
