// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Vartik developers

#include <emscripten.h>

#include <QFont>
#include <QFontDatabase>
#include <QWidget>

#include "ui/host.h"

namespace vartik {

void PrepareHost() {
  // Liberation Sans has Arial's metrics, so every text keeps the room the layout gives it; on
  // Linux fontconfig makes the same substitution.
  QFontDatabase::addApplicationFont(QStringLiteral(":/fonts/LiberationSans-Regular.ttf"));
  QFontDatabase::addApplicationFont(QStringLiteral(":/fonts/LiberationSans-Bold.ttf"));
  QFont::insertSubstitution(QStringLiteral("Arial"), QStringLiteral("Liberation Sans"));
}

void ShowInHost(QWidget& window) { window.showFullScreen(); }

void HostEnded() {
  // The page (vartik.html) listens for this event.
  EM_ASM(document.dispatchEvent(new Event('vartik-ended')););
}

}  // namespace vartik
