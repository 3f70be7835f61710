// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Vartik developers

// Makes the documentation's pictures of the window: a right answer, the next problem, then a
// wrong answer, saved as the screen shows them. Not a test; scripts/screenshots.sh runs it.
//
//   ui_screenshots FILE.png [dark]

#include <QApplication>
#include <QString>
#include <QTest>

#include <cstdio>

#include "tests/support/dark_palette.h"
#include "tests/support/form_driver.h"

namespace vartik {
namespace {

class TScreenshot : TFormDriver {
 public:
  bool Save(const QString& path) {
    OpenForm();
    if (!QTest::qWaitForWindowActive(form_.get())) {
      return false;
    }
    // Wholly on the screen for the picture; the layout puts the client area 4 pixels off it.
    form_->move(0, 0);
    if (!StartWith(QStringLiteral("50"))) {
      return false;
    }
    Answer(true);
    Click(Button(4));
    Answer(false);
    const bool saved = SaveAsShown(path);
    CloseForm();
    return saved;
  }
};

}  // namespace
}  // namespace vartik

int main(int argc, char* argv[]) {
  const QApplication application(argc, argv);
  const QStringList arguments = QApplication::arguments();
  if (arguments.size() < 2 || arguments.size() > 3 ||
      (arguments.size() == 3 && arguments[2] != QLatin1String("dark"))) {
    std::fputs("usage: ui_screenshots FILE.png [dark]\n", stderr);
    return 2;
  }
  if (arguments.size() == 3) {
    QApplication::setPalette(vartik::DarkPalette());
  }
  vartik::TScreenshot screenshot;
  return screenshot.Save(arguments[1]) ? 0 : 1;
}
