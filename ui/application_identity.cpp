// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Vartik developers

#include "ui/application_identity.h"

#include <QFileInfo>
#include <QImageReader>
#include <QPixmap>

namespace vartik {

QString ApplicationTitle(const QString& programPath) {
  const QString name = QFileInfo(programPath).fileName().section(QLatin1Char('.'), 0, 0);
  return name.left(1) + name.mid(1).toLower();
}

QIcon ApplicationIcon() {
  // The format named and no guessing: otherwise Qt loads every image plugin installed to ask
  // it about PNG before it turns to its own reader.
  QImageReader reader(QStringLiteral(":/icons/" VARTIK_APP_ID ".png"), "png");
  reader.setAutoDetectImageFormat(false);
  return {QPixmap::fromImage(reader.read())};
}

QString DesktopFileName() { return QStringLiteral(VARTIK_APP_ID); }

}  // namespace vartik
