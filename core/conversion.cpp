// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Vartik developers

#include "core/conversion.h"

#include <charconv>

namespace vartik {

namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

}  // namespace

std::optional<std::int32_t> TextToInt(std::string_view text) {
  const auto firstNonBlank = text.find_first_not_of(' ');
  if (firstNonBlank == std::string_view::npos) {
    return std::nullopt;
  }
  text.remove_prefix(firstNonBlank);
  const char sign = text.front();
  const std::string_view digits = (sign == '+' || sign == '-') ? text.substr(1) : text;
  if (digits.empty() || !IsDigit(digits.front())) {
    return std::nullopt;
  }
  std::int32_t value = 0;
  // from_chars reads a "-" with the digits, so that -2147483648 fits, but takes no "+".
  const char* const first = sign == '-' ? text.data() : digits.data();
  const char* const end = digits.data() + digits.size();
  const auto [stop, error] = std::from_chars(first, end, value);
  if (error != std::errc{} || stop != end) {
    return std::nullopt;
  }
  return value;
}

}  // namespace vartik
