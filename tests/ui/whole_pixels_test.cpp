// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Vartik developers

#include <QtGui/private/qhighdpiscaling_p.h>
#include <qpa/qplatformscreen.h>
#include <qpa/qwindowsysteminterface.h>
#include <QLineEdit>
#include <QPushButton>
#include <QRect>
#include <QScreen>
#include <QSize>
#include <QTest>
#include <QWidget>

#include "ui/whole_pixels.h"

namespace vartik {

// The frames follow a scale that changes while the window stays on its screen, as the web
// page's does when it fits the window to the browser's new size: the canvas's geometry changes,
// and the host sets the screen's scale in answer to that.
class WholePixelsTest : public QObject {
  Q_OBJECT

 private slots:
  void framesFollowTheirScreensNewScale_data();
  void framesFollowTheirScreensNewScale();
  void cleanup();
};

void WholePixelsTest::framesFollowTheirScreensNewScale_data() {
  QTest::addColumn<qreal>("before");
  QTest::addColumn<qreal>("after");
  QTest::addColumn<QSize>("field");
  QTest::addColumn<QSize>("button");
  // The field's layout size is 61 x 30 and the button's 109 x 25.
  QTest::newRow("1 to 1.5") << 1.0 << 1.5 << QSize(62, 30) << QSize(110, 26);
  QTest::newRow("1.5 back to 1") << 1.5 << 1.0 << QSize(61, 30) << QSize(109, 25);
  QTest::newRow("1.25 to 1.5") << 1.25 << 1.5 << QSize(62, 30) << QSize(110, 26);
}

void WholePixelsTest::framesFollowTheirScreensNewScale() {
  QFETCH(qreal, before);
  QFETCH(qreal, after);
  QFETCH(QSize, field);
  QFETCH(QSize, button);
  QScreen* const screen = QGuiApplication::primaryScreen();
  const QRect native = screen->handle()->geometry();
  QHighDpiScaling::setScreenFactor(screen, before);

  QWidget window;
  auto* const edit = new QLineEdit(&window);
  edit->setGeometry(320, 136, 61, 30);
  auto* const push = new QPushButton(&window);
  push->setGeometry(420, 140, 109, 25);
  KeepFramesWhole(&window);
  window.show();
  QVERIFY(QTest::qWaitForWindowExposed(&window));

  // As the web host does: the new geometry first, the scale set in answer to it.
  const auto host = connect(screen, &QScreen::geometryChanged, this,
                            [screen, after] { QHighDpiScaling::setScreenFactor(screen, after); });
  QWindowSystemInterface::handleScreenGeometryChange(screen, native.adjusted(0, 0, 8, 8),
                                                     native.adjusted(0, 0, 8, 8));
  QWindowSystemInterface::flushWindowSystemEvents();
  disconnect(host);
  QVERIFY(QTest::qWaitFor([&] { return edit->size() == field && push->size() == button; }));
}

void WholePixelsTest::cleanup() {
  QScreen* const screen = QGuiApplication::primaryScreen();
  QHighDpiScaling::setScreenFactor(screen, 1);
}

}  // namespace vartik

QTEST_MAIN(vartik::WholePixelsTest)
#include "whole_pixels_test.moc"
