// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Vartik developers

#include <xcb/xcb.h>
#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QPushButton>
#include <QRect>
#include <QScreen>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTest>
#include <QTextLayout>
#include <QWindow>
#include <QtMath>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <initializer_list>
#include <memory>
#include <optional>
#include <utility>

#include "tests/support/form_driver.h"
#include "vartik_layout.h"

namespace vartik {
namespace {

// The form's own place: the client area's size, and where the frame starts.
constexpr QSize kClientSize = layout::Form1.size();
constexpr QSize kFrameSize{808, 580};
constexpr QPoint kFramePosition = layout::Form1.topLeft();
constexpr int kAutoSize = -1;

// The control's place in the layout, its size left to its text.
constexpr QRect AtOwnSize(const QRect& place) {
  return {place.x(), place.y(), kAutoSize, kAutoSize};
}

// Where the X server has put a window, in the screen's own pixels.
struct TServerGeometry {
  QRect Client;
  std::optional<QRect> Frame;  // none without a window manager, which alone adds a frame
};

TServerGeometry ServerGeometry(const QWindow* window) {
  auto* const x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
  xcb_connection_t* const connection = x11->connection();
  const auto id = static_cast<xcb_window_t>(window->winId());
  const auto rectOf = [connection](xcb_window_t of) {
    const std::unique_ptr<xcb_get_geometry_reply_t, decltype(&std::free)> geometry(
        xcb_get_geometry_reply(connection, xcb_get_geometry(connection, of), nullptr), &std::free);
    const std::unique_ptr<xcb_translate_coordinates_reply_t, decltype(&std::free)> origin(
        xcb_translate_coordinates_reply(
            connection, xcb_translate_coordinates(connection, of, geometry->root, 0, 0), nullptr),
        &std::free);
    return std::pair{QRect(origin->dst_x, origin->dst_y, geometry->width, geometry->height),
                     geometry->root};
  };
  const auto [client, root] = rectOf(id);
  const std::unique_ptr<xcb_query_tree_reply_t, decltype(&std::free)> tree(
      xcb_query_tree_reply(connection, xcb_query_tree(connection, id), nullptr), &std::free);
  if (tree->parent == root) {
    return {client, std::nullopt};
  }
  return {client, rectOf(tree->parent).first};
}

// Wraps a text as a word-wrapping label does; the height is where the ink of its last line
// ends, as the blank space below the letters may well be cut off.
QSize WrappedSize(const QFont& font, const QString& text, int lineWidth) {
  QTextLayout layout(text, font);
  layout.beginLayout();
  qreal y = 0;
  for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
    line.setLineWidth(lineWidth);
    line.setPosition({0, y});
    y += line.height();
  }
  layout.endLayout();
  const QTextLine last = layout.lineAt(layout.lineCount() - 1);
  const QRect ink =
      QFontMetrics(font).tightBoundingRect(text.mid(last.textStart(), last.textLength()).trimmed());
  qreal width = 0;
  for (int i = 0; i < layout.lineCount(); ++i) {
    width = std::max(width, layout.lineAt(i).naturalTextWidth());
  }
  // The painter puts each baseline on a whole pixel.
  return {qCeil(width), qRound(last.y() + last.ascent()) + ink.bottom() + 1};
}

// The points of a rectangle a gap in the painting shows first: its corners and the middles
// of its edges, one pixel in from each side.
QString WrongPixels(const QImage& image, const QColor& colour) {
  const int right = image.width() - 1;
  const int bottom = image.height() - 1;
  QString wrong;
  for (const QPoint point : {QPoint(0, 0), QPoint(right / 2, 0), QPoint(right, 0),
                             QPoint(0, bottom / 2), QPoint(right, bottom / 2), QPoint(0, bottom),
                             QPoint(right / 2, bottom), QPoint(right, bottom)}) {
    const QColor seen = image.pixelColor(point);
    if (seen.rgb() != colour.rgb()) {
      wrong += QStringLiteral("(%1,%2) is %3; ").arg(point.x()).arg(point.y()).arg(seen.name());
    }
  }
  return wrong;
}

// Which side of a control a frame line closes.
enum class TSide { Top, Bottom, Left, Right };

// Whether a frame line closes that side of a control in a picture of the screen around it.
// The picture reaches `margin` device pixels past the control on every side. A line counts
// when, along the middle of the side, it differs from the window's colour outside the control
// and from what lies inside the frame: a missing frame row leaves only the face there, which
// the window's colour is close to. The line is looked for within two device pixels of where
// the control's edge falls, as a fractional scale rounds that either way.
bool SideIsClosed(const QImage& image, int margin, TSide side, qreal ratio) {
  constexpr int kDifferent = 40;  // in one channel at least, of 255
  constexpr int kFromFace = 24;
  const int inward = qCeil(2 * ratio);  // two of the layout's pixels in: the face
  const bool horizontal = side == TSide::Top || side == TSide::Bottom;
  const int length = horizontal ? image.width() - 2 * margin : image.height() - 2 * margin;
  const int edge = side == TSide::Top      ? margin
                   : side == TSide::Left   ? margin
                   : side == TSide::Bottom ? image.height() - margin - 1
                                           : image.width() - margin - 1;
  const int towardsInside = side == TSide::Top || side == TSide::Left ? 1 : -1;
  const QColor outside = image.pixelColor(0, 0);
  const auto differs = [](const QColor& a, const QColor& b, int by) {
    return std::abs(a.red() - b.red()) >= by || std::abs(a.green() - b.green()) >= by ||
           std::abs(a.blue() - b.blue()) >= by;
  };
  const auto at = [&](int across, int along) {
    return horizontal ? image.pixelColor(margin + along, across)
                      : image.pixelColor(across, margin + along);
  };
  for (int line = edge - 2; line <= edge + 2; ++line) {
    int framed = 0;
    int counted = 0;
    for (int along = length / 5; along < length - length / 5; ++along, ++counted) {
      const QColor pixel = at(line, along);
      if (differs(pixel, outside, kDifferent) &&
          differs(pixel, at(line + towardsInside * inward, along), kFromFace)) {
        ++framed;
      }
    }
    if (counted > 0 && framed * 10 >= counted * 9) {
      return true;
    }
  }
  return false;
}

}  // namespace

// The window on a real X server: where it lands, how it paints, which fonts it gets, and
// that its texts fit, at whatever QT_SCALE_FACTOR the run sets.
class DisplayTest : public QObject, protected TFormDriver {
  Q_OBJECT

 private slots:
  void initTestCase();
  void init();
  void cleanup() { CloseForm(); }

  void clientAreaIsTheLayoutsOnScreen();
  void frameIsTheLayoutsOnScreen();
  void controlsSitWhereTheLayoutPutsThem_data();
  void controlsSitWhereTheLayoutPutsThem();
  void colouredControlsPaintTheirWholeRectangle_data();
  void colouredControlsPaintTheirWholeRectangle();
  void fontsResolveToInstalledTwins_data();
  void fontsResolveToInstalledTwins();
  void noTextIsCutOff_data();
  void noTextIsCutOff();
  void framesAreClosedOnAllFourSides_data();
  void framesAreClosedOnAllFourSides();

 private:
  // Plays one round to its verdict, so that every control of that verdict is on show.
  void PlayToVerdict(bool right) const;
  // Brings the window to one of its screens: "asking", "wrong" or "right".
  void ShowScreen(const QString& screen) const;
  [[nodiscard]] qreal Ratio() const { return form_->windowHandle()->devicePixelRatio(); }
  // The client area's top left as the window system reports it, in Qt's coordinates.
  [[nodiscard]] QPoint ClientOrigin() const;
};

void DisplayTest::initTestCase() {
  if (QGuiApplication::platformName() != QLatin1String("xcb")) {
    QSKIP("needs an X server: run under xvfb-run with QT_QPA_PLATFORM=xcb");
  }
  qInfo("scale %s, screen %dx%d", qgetenv("QT_SCALE_FACTOR").constData(),
        QGuiApplication::primaryScreen()->size().width(),
        QGuiApplication::primaryScreen()->size().height());
}

void DisplayTest::init() {
  OpenForm();
  QVERIFY(QTest::qWaitForWindowExposed(form_.get()));
  QVERIFY(QTest::qWaitForWindowActive(form_.get()));
}

void DisplayTest::PlayToVerdict(bool right) const {
  QVERIFY(StartWith("50"));
  Answer(right);
  QVERIFY(Label(right ? 5 : 6)->isVisible());
}

void DisplayTest::ShowScreen(const QString& screen) const {
  if (screen == QLatin1String("asking")) {
    QVERIFY(StartWith("50"));
  } else {
    PlayToVerdict(screen == QLatin1String("right"));
  }
}

QPoint DisplayTest::ClientOrigin() const {
  return (ServerGeometry(form_->windowHandle()).Client.topLeft().toPointF() / Ratio()).toPoint();
}

void DisplayTest::clientAreaIsTheLayoutsOnScreen() {
  const QRect client = ServerGeometry(form_->windowHandle()).Client;
  QCOMPARE(client.size(), kClientSize * Ratio());
  QCOMPARE(form_->size(), kClientSize);
  // Without a frame the client area takes the frame's place.
  QCOMPARE(form_->mapToGlobal(QPoint(0, 0)), ClientOrigin());
  if (!ServerGeometry(form_->windowHandle()).Frame) {
    QCOMPARE(client.topLeft(), kFramePosition * Ratio());
  }
}

void DisplayTest::frameIsTheLayoutsOnScreen() {
  const auto frame = ServerGeometry(form_->windowHandle()).Frame;
  if (!frame) {
    QSKIP("no window manager, so no frame: the client area alone is checked");
  }
  QCOMPARE(frame->size(), kFrameSize * Ratio());
  QCOMPARE(frame->topLeft(), kFramePosition * Ratio());
}

void DisplayTest::controlsSitWhereTheLayoutPutsThem_data() {
  QTest::addColumn<QString>("control");
  QTest::addColumn<bool>("right");  // the verdict the round ends with
  QTest::addColumn<QRect>("layout");
  const auto row = [](const char* control, bool right, QRect layout) {
    QTest::newRow(control) << control << right << layout;
  };
  row("Label1", true, layout::Label1);
  row("Label2", true, layout::Label2);
  row("Label3", true, layout::Label3);
  row("Label4", true, AtOwnSize(layout::Label4));
  row("Label5", true, layout::Label5);
  row("Label6", false, layout::Label6);
  row("Label7", true, AtOwnSize(layout::Label7));
  row("Edit1", true, layout::Edit1);
  row("Button1", true, layout::Button1);
  row("Button2", true, layout::Button2);
  row("Edit2", true, layout::Edit2);
  row("Button4", true, layout::Button4);
  row("Edit3", false, layout::Edit3);
}

void DisplayTest::controlsSitWhereTheLayoutPutsThem() {
  QFETCH(QString, control);
  QFETCH(bool, right);
  QFETCH(QRect, layout);
  PlayToVerdict(right);
  const auto* const widget = Control(control);
  QVERIFY(widget->isVisible());
  QCOMPARE(widget->mapToGlobal(QPoint(0, 0)) - ClientOrigin(), layout.topLeft());
  if (layout.width() == kAutoSize) {
    QCOMPARE(widget->size(), widget->sizeHint());  // sized to its text
  } else if (qobject_cast<const QLabel*>(widget) != nullptr) {
    QCOMPARE(widget->size(), layout.size());
  } else {
    // A field or button may grow by up to 3 pixels so that its frame ends on a whole pixel
    // of the screen, and then does so in both directions.
    for (const auto& [size, layoutSize] : {std::pair{widget->width(), layout.width()},
                                           std::pair{widget->height(), layout.height()}}) {
      QVERIFY2(size >= layoutSize && size <= layoutSize + 3,
               qPrintable(QStringLiteral("%1 for the layout's %2").arg(size).arg(layoutSize)));
      const qreal onScreen = size * Ratio();
      QVERIFY2(
          size == layoutSize || qFuzzyCompare(onScreen, std::round(onScreen)),
          qPrintable(QStringLiteral("%1 grew, yet is %2 on the screen").arg(size).arg(onScreen)));
    }
  }
}

void DisplayTest::colouredControlsPaintTheirWholeRectangle_data() {
  QTest::addColumn<QString>("control");
  QTest::addColumn<bool>("right");
  QTest::addColumn<QColor>("colour");
  QTest::newRow("problem, blue") << "Label4" << true << QColor(0x00, 0x00, 0xff);
  QTest::newRow("right, lime") << "Label5" << true << QColor(0x00, 0xff, 0x00);
  QTest::newRow("wrong, red") << "Label6" << false << QColor(0xff, 0x00, 0x00);
  QTest::newRow("right result, red") << "Edit3" << false << QColor(0xff, 0x00, 0x00);
}

void DisplayTest::colouredControlsPaintTheirWholeRectangle() {
  QFETCH(QString, control);
  QFETCH(bool, right);
  QFETCH(QColor, colour);
  PlayToVerdict(right);
  const auto* const widget = Control(control);
  // An edit field keeps its frame; inside it the background is the colour.
  const QRect area = qobject_cast<const QLineEdit*>(widget) != nullptr
                         ? widget->contentsRect().adjusted(2, 2, -2, -2)
                         : widget->rect();
  const QPoint global = widget->mapToGlobal(area.topLeft());
  QScreen* const screen = form_->screen();
  const auto grab = [&] {
    return screen->grabWindow(0, global.x(), global.y(), area.width(), area.height()).toImage();
  };
  QTRY_COMPARE(WrongPixels(grab(), colour), QString());
  QCOMPARE(grab().size(), area.size() * Ratio());
}

void DisplayTest::fontsResolveToInstalledTwins_data() {
  QTest::addColumn<QString>("control");
  QTest::addColumn<QStringList>("families");  // in order of preference
  QTest::addColumn<bool>("heavy");
  const QStringList arial{"Arial", "Liberation Sans"};
  for (const char* const control : {"Label1", "Label2", "Label3", "Label4", "Label7", "Edit1",
                                    "Edit2", "Edit3", "Button1", "Button2", "Button3", "Button4"}) {
    QTest::newRow(control) << control << arial << false;
  }
  const QStringList black{"Arial Black", "Liberation Sans"};
  QTest::newRow("Label5") << "Label5" << black << true;
  QTest::newRow("Label6") << "Label6" << black << true;
}

void DisplayTest::fontsResolveToInstalledTwins() {
  QFETCH(QString, control);
  QFETCH(QStringList, families);
  QFETCH(bool, heavy);
  auto* const widget = Control(control);
  widget->ensurePolished();
  const QFontInfo resolved(widget->font());
  qInfo("%s: %s, weight %d, %d px", qPrintable(control), qPrintable(resolved.family()),
        resolved.weight(), resolved.pixelSize());
  const QStringList installed = QFontDatabase::families();
  if (std::none_of(families.begin(), families.end(),
                   [&](const QString& family) { return installed.contains(family); })) {
    QSKIP("none of the fonts is installed (Debian: fonts-liberation2)");
  }
  QVERIFY2(families.contains(resolved.family()), qPrintable(resolved.family()));
  if (heavy) {
    QVERIFY(resolved.weight() >= QFont::Bold);
  }
}

void DisplayTest::noTextIsCutOff_data() {
  QTest::addColumn<QString>("control");
  QTest::addColumn<QString>("text");        // empty: the control's own
  QTest::addColumn<int>("availableWidth");  // kAutoSize: the control's own room
  const QString own;
  QTest::newRow("heading") << "Label1" << own << kAutoSize;
  QTest::newRow("description, wrapped") << "Label2" << own << kAutoSize;
  QTest::newRow("prompt") << "Label3" << own << kAutoSize;
  QTest::newRow("right") << "Label5" << own << kAutoSize;
  QTest::newRow("wrong") << "Label6" << own << kAutoSize;
  QTest::newRow("Pokračuj") << "Button1" << own << kAutoSize;
  QTest::newRow("Konec") << "Button2" << own << kAutoSize;
  QTest::newRow("OK") << "Button3" << own << kAutoSize;
  QTest::newRow("Další příklad") << "Button4" << own << kAutoSize;
  // The label grows with its text: the widest must end before the answer field ...
  QTest::newRow("widest problem") << "Label4"
                                  << "1000 : 10 = " << layout::Edit2.x() - layout::Label4.x();
  // ... and the widest score line inside the window.
  QTest::newRow("widest score line")
      << "Label7"
      << "Počet příkladů: 9999   Počet chyb: 9999 " << kClientSize.width() - layout::Label7.x();
}

void DisplayTest::noTextIsCutOff() {
  QFETCH(QString, control);
  QFETCH(QString, text);
  QFETCH(int, availableWidth);
  auto* const widget = Control(control);
  widget->ensurePolished();
  const QFontMetrics metrics(widget->font());
  QRect room = widget->contentsRect();
  if (const auto* const button = qobject_cast<QPushButton*>(widget)) {
    QStyleOptionButton option;
    option.initFrom(button);
    option.text = button->text();
    room = button->style()->subElementRect(QStyle::SE_PushButtonContents, &option, button);
    text = button->text();
  } else if (text.isEmpty()) {
    text = qobject_cast<QLabel*>(widget)->text();
  }
  if (availableWidth != kAutoSize) {
    room.setWidth(availableWidth);
  }
  const bool wraps =
      qobject_cast<QLabel*>(widget) != nullptr && qobject_cast<QLabel*>(widget)->wordWrap();
  const QSize needed = wraps ? WrappedSize(widget->font(), text, room.width())
                             : QSize(metrics.horizontalAdvance(text), metrics.height());
  qInfo("%s: needs %dx%d of %dx%d", qPrintable(control), needed.width(), needed.height(),
        room.width(), room.height());
  QVERIFY2(needed.width() <= room.width(), qPrintable(QFontInfo(widget->font()).family()));
  if (availableWidth == kAutoSize) {
    QVERIFY2(needed.height() <= room.height(), qPrintable(QFontInfo(widget->font()).family()));
  }
  // The ink itself, in the device's pixels: a label's text, set at its top left, stays where
  // it is when the label has more room below (and, unwrapped, beside) it; any pixel that
  // differs then was cut off at the layout's size.
  if (auto* const label = qobject_cast<QLabel*>(widget);
      label != nullptr && availableWidth == kAutoSize) {
    const QSize layoutSize = label->size();
    const QImage shown = label->grab().toImage();
    label->resize(layoutSize + QSize(label->wordWrap() ? 0 : 40, 40));
    const QImage roomy = label->grab(QRect(QPoint(0, 0), layoutSize)).toImage();
    label->resize(layoutSize);
    QCOMPARE(shown.size(), roomy.size());
    int lastRowCut = -1;
    for (int y = 0; y < shown.height(); ++y) {
      for (int x = 0; x < shown.width(); ++x) {
        if (shown.pixel(x, y) != roomy.pixel(x, y)) {
          lastRowCut = y;
        }
      }
    }
    QVERIFY2(lastRowCut < 0, qPrintable(QStringLiteral("ink differs down to row %1 of %2")
                                            .arg(lastRowCut)
                                            .arg(shown.height())));
  }
}

void DisplayTest::framesAreClosedOnAllFourSides_data() {
  QTest::addColumn<QString>("screen");
  QTest::addColumn<QString>("control");
  const auto rows = [](const char* screen, std::initializer_list<const char*> controls) {
    for (const char* const control : controls) {
      const QByteArray name = QByteArray(screen) + ", " + control;
      QTest::newRow(name.constData()) << screen << control;
    }
  };
  rows("asking", {"Edit1", "Button1", "Edit2", "Button3", "Button2"});
  rows("wrong", {"Edit1", "Button1", "Edit3", "Button4", "Button2"});
  rows("right", {"Edit1", "Button1", "Edit2", "Button4", "Button2"});
}

// The frames of the fields and buttons as the screen shows them: at a fractional scale a
// control's edge falls inside a device pixel, and a style that rounds the frame one way and
// the clip the other loses the frame's last row.
void DisplayTest::framesAreClosedOnAllFourSides() {
  QFETCH(QString, screen);
  QFETCH(QString, control);
  ShowScreen(screen);
  if (QTest::currentTestFailed()) {
    return;
  }
  const auto* const widget = Control(control);
  QVERIFY(widget->isVisible());
  constexpr int kMargin = 3;  // of the layout's pixels around the control
  const QPoint global = widget->mapToGlobal(QPoint(-kMargin, -kMargin));
  QScreen* const screenOfForm = form_->screen();
  QTest::qWait(200);  // the last change drawn
  const QImage image = screenOfForm
                           ->grabWindow(0, global.x(), global.y(), widget->width() + 2 * kMargin,
                                        widget->height() + 2 * kMargin)
                           .toImage();
  const int margin = qRound(kMargin * Ratio());
  QString open;
  for (const auto& [side, name] :
       {std::pair{TSide::Top, "top"}, std::pair{TSide::Bottom, "bottom"},
        std::pair{TSide::Left, "left"}, std::pair{TSide::Right, "right"}}) {
    if (!SideIsClosed(image, margin, side, Ratio())) {
      open += QLatin1String(name) + QLatin1Char(' ');
    }
  }
  if (!open.isEmpty() && !qEnvironmentVariableIsEmpty("VARTIK_FRAME_SHOTS")) {
    image.save(qEnvironmentVariable("VARTIK_FRAME_SHOTS") +
               QStringLiteral("/%1-%2.png").arg(screen, control));
  }
  QVERIFY2(open.isEmpty(), qPrintable(QStringLiteral("open at: ") + open));
}

}  // namespace vartik

QTEST_MAIN(vartik::DisplayTest)
#include "display_test.moc"
