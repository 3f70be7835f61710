#pragma once

#include <QString>

namespace vartik {

// The title message boxes carry: the program file's name without its folder, cut at the
// first full stop, every character after the first in lower case.
QString ApplicationTitle(const QString& programPath);

}  // namespace vartik
