// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Vartik developers

#include "core/conversion.h"

#include <gtest/gtest.h>

#include <optional>

#include "tests/support/named_rows.h"

namespace vartik {
namespace {

// Tables print and list their rows by name; Google Test finds this by the rows' namespace.
using vartik::PrintTo;  // NOLINT(misc-unused-using-decls)

// Runs TextToInt over a table of texts and compares each result with the expected optional, so one
// assertion covers both the texts that read as a number and those that must give nothing. Rows
// share no state.
struct ConversionCase {
  const char* name;
  const char* text;
  // std::nullopt means the text must be refused, which is not the same as reading 0: "0" expects
  // 0, "" expects std::nullopt.
  std::optional<std::int32_t> expected;
};

class TextToIntTest : public testing::TestWithParam<ConversionCase> {};

TEST_P(TextToIntTest, ReadsOnlyWholeDecimalNumbers) {
  EXPECT_EQ(TextToInt(GetParam().text), GetParam().expected);
}

// Blanks may lead but not trail: "   25" reads 25, "25 " reads nothing, and a leading tab is
// refused too. The range rows sit on both sides of each 32-bit limit. The smallest value is
// written as -2147483647 - 1 because 2147483648 does not fit a 32-bit int before the minus
// applies. Row names become test names, so they must be unique and hold only letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(
    Cases, TextToIntTest,
    testing::Values(ConversionCase{"Plain", "42", 42}, ConversionCase{"Zero", "0", 0},
                    ConversionCase{"LeadingZeros", "0010", 10},
                    ConversionCase{"LeadingBlanks", "   25", 25}, ConversionCase{"Plus", "+7", 7},
                    ConversionCase{"Minus", "-5", -5},
                    ConversionCase{"BlanksThenSign", "  -12", -12},
                    ConversionCase{"Largest", "2147483647", 2147483647},
                    ConversionCase{"Smallest", "-2147483648", -2147483647 - 1},
                    ConversionCase{"Empty", "", std::nullopt},
                    ConversionCase{"BlanksOnly", "   ", std::nullopt},
                    ConversionCase{"TrailingBlank", "25 ", std::nullopt},
                    ConversionCase{"LeadingTab", "\t25", std::nullopt},
                    ConversionCase{"Letters", "12a", std::nullopt},
                    ConversionCase{"LonePlus", "+", std::nullopt},
                    ConversionCase{"LoneMinus", "-", std::nullopt},
                    ConversionCase{"TwoSigns", "+-5", std::nullopt},
                    ConversionCase{"BlankAfterSign", "- 5", std::nullopt},
                    ConversionCase{"AboveRange", "2147483648", std::nullopt},
                    ConversionCase{"BelowRange", "-2147483649", std::nullopt},
                    ConversionCase{"FarAboveRange", "99999999999999999999", std::nullopt},
                    ConversionCase{"HexDollar", "$3E8", std::nullopt},
                    ConversionCase{"HexPrefix", "0x10", std::nullopt},
                    ConversionCase{"HexX", "x10", std::nullopt},
                    ConversionCase{"Decimals", "2.5", std::nullopt},
                    ConversionCase{"NonAsciiDigits", "\xd9\xa3", std::nullopt}),
    testing::PrintToStringParamName());

}  // namespace
}  // namespace vartik
