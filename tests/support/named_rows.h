// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Vartik developers

#pragma once

#include <concepts>
#include <ostream>
#include <string_view>

namespace vartik {

// A row of a TEST_P table that carries its own name.
template <typename Row>
concept NamedRow = requires(const Row& row) {
  { row.name } -> std::convertible_to<std::string_view>;
};

// Prints a row as its name, in failure messages instead of a dump of its bytes, and in test
// listings through testing::PrintToStringParamName(). Google Test finds it by the row's own
// namespace, so a table's file brings it there: `using vartik::PrintTo;`.
template <NamedRow Row>
void PrintTo(const Row& row, std::ostream* out) {
  *out << std::string_view(row.name);
}

}  // namespace vartik
