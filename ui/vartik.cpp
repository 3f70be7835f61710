// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Vartik developers

#include <QApplication>
#include <QString>

#include <array>
#include <string>

#include "ui/application_identity.h"
#include "ui/host.h"
#include "ui/u_vartik.h"

int main(int argc, char* argv[]) {
  vartik::PrepareProcess();
  // The program takes no command line: the toolkit sees the program's name alone, so
  // options such as -stylesheet or -platformpluginpath cannot change what it does.
  static std::string fallbackName = "vartik";
  char* const programName = argc > 0 && argv[0] != nullptr ? argv[0] : fallbackName.data();
  int toolkitArgc = 1;
  std::array<char*, 2> toolkitArgv{programName, nullptr};
  const QApplication application(toolkitArgc, toolkitArgv.data());
  QApplication::setApplicationName(vartik::ApplicationTitle(QString::fromLocal8Bit(programName)));
  QApplication::setWindowIcon(vartik::ApplicationIcon());
  QGuiApplication::setDesktopFileName(vartik::DesktopFileName());
  vartik::PrepareHost();
  QObject::connect(&application, &QGuiApplication::lastWindowClosed, &vartik::HostEnded);

  vartik::TForm1 Form1;
  vartik::ShowInHost(Form1);
  return QApplication::exec();
}
