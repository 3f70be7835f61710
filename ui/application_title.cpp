/*
 * Turns the program's path into a title, by string work alone.
 */
#include "ui/application_title.h"

#include <QFileInfo>

namespace vartik {

QString ApplicationTitle(const QString& programPath) {
  // "/opt/FOO.x.bin" gives "FOO", then "Foo"; ".foo" gives an empty title.
  const QString name = QFileInfo(programPath).fileName().section(QLatin1Char('.'), 0, 0);
  return name.left(1) + name.mid(1).toLower();
}

}  // namespace vartik
