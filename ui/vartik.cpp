// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Vartik developers

#include <QApplication>
#include <QFileInfo>
#include <QString>
#include <QtGlobal>

#include <array>
#include <string>

#include "ui/application_identity.h"
#include "ui/host.h"
#include "ui/u_vartik.h"

namespace {

// With no session bus to join, the bus library would start one for the display itself
// (autolaunch): that writes under HOME and XDG_RUNTIME_DIR and leaves a daemon running after
// the program ends. Without a bus there is no screen reader to serve, so the library is given
// an address of no type it knows, and connecting fails at once instead.
void StartNoSessionBus() {
  if (!qEnvironmentVariableIsEmpty("DBUS_SESSION_BUS_ADDRESS")) {
    return;
  }
  const QString runtimeDir = qEnvironmentVariable("XDG_RUNTIME_DIR");
  if (!runtimeDir.isEmpty() && QFileInfo::exists(runtimeDir + QStringLiteral("/bus"))) {
    return;  // the user's bus, which the library finds there by itself
  }
  qputenv("DBUS_SESSION_BUS_ADDRESS", "disabled:");
}

}  // namespace

int main(int argc, char* argv[]) {
  StartNoSessionBus();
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
