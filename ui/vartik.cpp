#include <QApplication>

#include <array>
#include <string>

#include "ui/application_identity.h"
#include "ui/u_vartik.h"

int main(int argc, char* argv[]) {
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

  vartik::TForm1 Form1;
  Form1.show();
  return QApplication::exec();
}
