// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Vartik developers

#include <QCoreApplication>
#include <QIcon>
#include <QImage>
#include <QTest>

#include "ui/application_identity.h"

namespace vartik {

class ApplicationTest : public QObject {
  Q_OBJECT

 private slots:
  void iconIsCompiledInAndNeedsNoPlugin();
};

void ApplicationTest::iconIsCompiledInAndNeedsNoPlugin() {
  // With no plugin folder, an icon that needed the SVG plugin would come out empty.
  const QStringList pluginFolders = QCoreApplication::libraryPaths();
  QCoreApplication::setLibraryPaths({});
  const QImage image = ApplicationIcon().pixmap(QSize(128, 128)).toImage();
  QCoreApplication::setLibraryPaths(pluginFolders);

  QCOMPARE(image.size(), QSize(128, 128));
  // Sampled where the drawing has its colours: a transparent corner, the blue ground, the
  // white bar, the green dot above it and the red one below.
  QCOMPARE(image.pixelColor(1, 1).alpha(), 0);
  QCOMPARE(image.pixelColor(20, 64), QColor(0x00, 0x00, 0xff));
  QCOMPARE(image.pixelColor(64, 64), QColor(0xff, 0xff, 0xff));
  QCOMPARE(image.pixelColor(64, 34), QColor(0x00, 0xff, 0x00));
  QCOMPARE(image.pixelColor(64, 94), QColor(0xff, 0x00, 0x00));
}

}  // namespace vartik

QTEST_MAIN(vartik::ApplicationTest)
#include "application_test.moc"
