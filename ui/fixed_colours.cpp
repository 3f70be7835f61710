// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Vartik developers

#include "ui/fixed_colours.h"

#include <QColor>
#include <QEvent>
#include <QLabel>
#include <QObject>
#include <QPalette>
#include <QString>
#include <QWidget>

#include <vector>

namespace vartik {

namespace {

// The light system colours behind the layout's fixed text colours: a field's background and
// a button's face.
constexpr QRgb kLightWindow = 0xffffffff;
constexpr QRgb kLightButtonFace = 0xfff0f0f0;

// Keeps the light system colours behind fixed-colour texts while the window's palette is
// dark, from the start and whenever the desktop's palette changes.
class TLegibilityWatch : public QObject {
 public:
  TLegibilityWatch(QWidget* window, std::initializer_list<QWidget*> controls)
      : QObject(window), window_(window), controls_(controls) {
    Apply();
    window->installEventFilter(this);
  }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    // The window's palette changes with the application's; the controls' own do not
    // reach the window.
    if (watched == window_ && event->type() == QEvent::PaletteChange) {
      Apply();
    }
    return false;
  }

 private:
  void Apply() {
    const QPalette& palette = window_->palette();
    const bool dark = palette.color(QPalette::WindowText).lightness() >
                      palette.color(QPalette::Window).lightness();
    if (!dark && !lightened_) {
      return;  // a light palette, as the layout was drawn for: nothing to do
    }
    lightened_ = dark;
    for (QWidget* const control : controls_) {
      if (qobject_cast<QLabel*>(control) != nullptr) {
        // A label's background is drawn by the window's style sheet, which a palette set
        // on the label does not reach; a style sheet of the label's own does.
        control->setStyleSheet(dark ? QStringLiteral("background-color: %1;")
                                          .arg(QColor::fromRgb(kLightButtonFace).name())
                                    : QString());
      } else if (dark) {
        QPalette light = palette;
        light.setColor(QPalette::Base, QColor::fromRgb(kLightWindow));
        light.setColor(QPalette::Button, QColor::fromRgb(kLightButtonFace));
        light.setColor(QPalette::Window, QColor::fromRgb(kLightButtonFace));
        control->setPalette(light);
      } else {
        control->setPalette(QPalette());  // the window's again, as under a light palette
      }
    }
  }

  QWidget* window_;
  std::vector<QWidget*> controls_;
  bool lightened_ = false;  // the controls have light colours of their own
};

}  // namespace

void KeepFixedColoursLegible(QWidget* window, std::initializer_list<QWidget*> controls) {
  new TLegibilityWatch(window, controls);
}

}  // namespace vartik
