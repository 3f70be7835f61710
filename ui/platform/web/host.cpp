// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Vartik developers

#include <emscripten.h>

#include <QApplication>
#include <QFont>
#include <QFontDatabase>
#include <QWidget>

#include "ui/host.h"

namespace vartik {

void PrepareProcess() {}

void PrepareHost() {
  // Liberation Sans has Arial's metrics, so every text keeps the room the layout gives it; on
  // Linux fontconfig makes the same substitution. The page carries it cut to the drill's
  // characters, under a name of its own, which stands in for every family the layout names.
  // It is every other text's font too (the message box's): the page brings no other.
  QFontDatabase::addApplicationFont(QStringLiteral(":/fonts/VartikSans-Regular.ttf"));
  QFontDatabase::addApplicationFont(QStringLiteral(":/fonts/VartikSans-Bold.ttf"));
  const QString family = QStringLiteral("Vartik Sans");
  for (const char* const named : {"Arial", "Arial Black", "Liberation Sans", "MS Sans Serif"}) {
    QFont::insertSubstitution(QString::fromLatin1(named), family);
  }
  QApplication::setFont(QFont(family));
}

void ShowInHost(QWidget& window) { window.showFullScreen(); }

void HostEnded() {
  // The page (vartik.html) listens for this event.
  EM_ASM(document.dispatchEvent(new Event('vartik-ended')););
}

}  // namespace vartik
