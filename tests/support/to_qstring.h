#pragma once

#include <QString>

#include <string_view>

namespace vartik {

// The core's texts are UTF-8; the window shows them as they are.
inline QString ToQString(std::string_view text) {
  return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

}  // namespace vartik
