// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Vartik developers

// TextToInt against the reference reading of the test support: any difference aborts.
#include <cstddef>
#include <cstdint>
#include <string>

#include "core/conversion.h"
#include "fuzz_support.h"

namespace {

std::string Show(const std::optional<std::int32_t>& number) {
  return number ? std::to_string(*number) : std::string("nothing");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(data, data + size);
  const auto got = vartik::TextToInt(text);
  const auto expected = vartik::ReferenceTextToInt(text);
  if (got != expected) {
    vartik::fuzz::Fail("TextToInt read " + Show(got) + ", the reference " + Show(expected));
  }
  return 0;
}
