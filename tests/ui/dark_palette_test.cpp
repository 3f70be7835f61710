// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Vartik developers

#include <QApplication>
#include <QColor>
#include <QGuiApplication>
#include <QHash>
#include <QImage>
#include <QList>
#include <QPalette>
#include <QPixmap>
#include <QScreen>
#include <QTest>

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

#include "tests/support/dark_palette.h"
#include "tests/support/form_driver.h"

namespace vartik {
namespace {

// WCAG's relative luminance and contrast ratio.
double Luminance(QRgb rgb) {
  const auto channel = [](int value) {
    const double c = value / 255.0;
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
  };
  return 0.2126 * channel(qRed(rgb)) + 0.7152 * channel(qGreen(rgb)) + 0.0722 * channel(qBlue(rgb));
}

double Contrast(QRgb first, QRgb second) {
  const double lighter = std::max(Luminance(first), Luminance(second));
  const double darker = std::min(Luminance(first), Luminance(second));
  return (lighter + 0.05) / (darker + 0.05);
}

// A text's contrast as the screen shows it: the text's colour against the commonest colour
// of the area, its background. A button's face is a gradient whose rows are all about as
// common, so among the commonest the one the text stands out least from counts. Zero when the
// text's colour is nowhere on the screen.
double ContrastOnScreen(const QImage& image, QRgb text) {
  QHash<QRgb, int> counts;
  for (int y = 0; y < image.height(); ++y) {
    for (int x = 0; x < image.width(); ++x) {
      ++counts[image.pixel(x, y) | 0xff000000U];
    }
  }
  if (!counts.contains(text | 0xff000000U)) {
    return 0;
  }
  const int most = *std::max_element(counts.constBegin(), counts.constEnd());
  double least = std::numeric_limits<double>::max();
  for (auto it = counts.constBegin(); it != counts.constEnd(); ++it) {
    if (it.value() == most) {
      least = std::min(least, Contrast(text, it.key()));
    }
  }
  return least;
}

}  // namespace

// Texts whose colour the layout fixes stay as legible under a dark palette as under the
// light one it was drawn for, measured from the screen's pixels.
class DarkPaletteTest : public QObject, protected TFormDriver {
  Q_OBJECT

 private slots:
  void initTestCase();
  void fixedColourTextsKeepTheirContrast_data();
  void fixedColourTextsKeepTheirContrast();
  void paletteSwitchedWhileTheWindowIsOpen();

 private:
  // Opens the window under a palette and plays it to the screen the row needs.
  void ShowUnder(const QPalette& palette, const QString& screen);
  [[nodiscard]] double Measure(const QString& control, QRgb text) const;

  QPalette light_;
};

void DarkPaletteTest::initTestCase() {
  if (QGuiApplication::platformName() != QLatin1String("xcb")) {
    QSKIP("needs an X server: run under xvfb-run with QT_QPA_PLATFORM=xcb");
  }
  light_ = QApplication::palette();
  QVERIFY2(
      light_.color(QPalette::Window).lightness() > light_.color(QPalette::WindowText).lightness(),
      "the toolkit's own palette is expected to be light");
}

void DarkPaletteTest::ShowUnder(const QPalette& palette, const QString& screen) {
  QApplication::setPalette(palette);
  OpenForm();
  QVERIFY(QTest::qWaitForWindowExposed(form_.get()));
  QVERIFY(QTest::qWaitForWindowActive(form_.get()));
  QVERIFY(EnterLargestDividend("50"));
  if (screen == "asking") {
    Click(Button(1));
    QTest::keyClicks(Edit(2), "12");
  } else if (screen != "entry") {
    Click(Button(1));
    Answer(screen == "right");
  }
  // The pointer away from the buttons, and nothing selected: plain text on its background.
  QTest::mouseMove(form_->windowHandle(), QPoint(790, 540));
  for (QLineEdit* const edit : {Edit(1), Edit(2), Edit(3)}) {
    edit->deselect();
  }
  form_->setFocus();
  QTest::qWait(200);
}

double DarkPaletteTest::Measure(const QString& control, QRgb text) const {
  const auto* const widget = form_->findChild<QWidget*>(control);
  // Inside a field's frame or a button's bevel, where the text is.
  const QRect area = qobject_cast<const QLabel*>(widget) != nullptr
                         ? widget->rect()
                         : widget->contentsRect().adjusted(4, 4, -4, -4);
  const QPoint global = widget->mapToGlobal(area.topLeft());
  const QImage image =
      form_->screen()->grabWindow(0, global.x(), global.y(), area.width(), area.height()).toImage();
  return ContrastOnScreen(image, text);
}

void DarkPaletteTest::fixedColourTextsKeepTheirContrast_data() {
  QTest::addColumn<QString>("control");
  QTest::addColumn<QString>("screen");  // entry, asking, right or wrong
  QTest::addColumn<QRgb>("text");       // the colour the layout gives it
  constexpr QRgb blue = 0xff0000ff;
  constexpr QRgb red = 0xffff0000;
  constexpr QRgb white = 0xffffffff;
  QTest::newRow("heading, blue") << "Label1"
                                 << "entry" << blue;
  QTest::newRow("entry, red") << "Edit1"
                              << "entry" << red;
  QTest::newRow("answer, navy") << "Edit2"
                                << "asking" << QRgb{0xff000080};
  QTest::newRow("OK, red") << "Button3"
                           << "asking" << red;
  QTest::newRow("problem, white on blue") << "Label4"
                                          << "asking" << white;
  QTest::newRow("right, white on lime") << "Label5"
                                        << "right" << white;
  QTest::newRow("wrong, white on red") << "Label6"
                                       << "wrong" << white;
  QTest::newRow("right result, white on red") << "Edit3"
                                              << "wrong" << white;
}

void DarkPaletteTest::fixedColourTextsKeepTheirContrast() {
  QFETCH(QString, control);
  QFETCH(QString, screen);
  QFETCH(QRgb, text);
  ShowUnder(light_, screen);
  if (QTest::currentTestFailed()) {
    return;
  }
  const double light = Measure(control, text);
  CloseForm();
  ShowUnder(DarkPalette(), screen);
  if (QTest::currentTestFailed()) {
    return;
  }
  const double dark = Measure(control, text);
  CloseForm();
  QApplication::setPalette(light_);
  qInfo("%s: %.2f : 1 on the light palette, %.2f : 1 on the dark one", qPrintable(control), light,
        dark);
  QVERIFY2(light > 0, "the text's colour is not on the screen");
  QVERIFY2(dark >= light, qPrintable(QString::number(dark)));
}

// The desktop turns dark and light again while the drill runs: the texts follow at once, and
// the light palette gets back exactly the window it had.
void DarkPaletteTest::paletteSwitchedWhileTheWindowIsOpen() {
  ShowUnder(light_, "asking");
  if (QTest::currentTestFailed()) {
    return;
  }
  const QList<std::pair<QString, QRgb>> texts{{"Label1", 0xff0000ff},
                                              {"Edit1", 0xffff0000},
                                              {"Edit2", 0xff000080},
                                              {"Button3", 0xffff0000}};
  QList<double> light;
  for (const auto& [control, text] : texts) {
    light.append(Measure(control, text));
  }
  QApplication::setPalette(DarkPalette());
  QTest::qWait(200);
  for (qsizetype i = 0; i < texts.size(); ++i) {
    const double dark = Measure(texts[i].first, texts[i].second);
    QVERIFY2(dark >= light[i], qPrintable(texts[i].first + ": " + QString::number(dark)));
  }
  QApplication::setPalette(light_);
  QTest::qWait(200);
  for (qsizetype i = 0; i < texts.size(); ++i) {
    QCOMPARE(Measure(texts[i].first, texts[i].second), light[i]);
  }
  QVERIFY(Label(1)->styleSheet().isEmpty());
  CloseForm();
}

}  // namespace vartik

QTEST_MAIN(vartik::DarkPaletteTest)
#include "dark_palette_test.moc"
