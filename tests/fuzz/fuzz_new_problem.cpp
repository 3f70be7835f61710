// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Vartik developers

// NewProblem for any 32-bit largest dividend and any clock reading: it must end, deal only
// fitting problems from 6 up, nothing below, and the same problem for the same reading.
#include <cstddef>
#include <cstdint>
#include <span>

#include "core/problem.h"
#include "fuzz_support.h"

namespace {

// Four bytes from index on, little-endian; bytes past the input count as 0.
std::uint32_t WordAt(std::span<const std::uint8_t> bytes, std::size_t index) {
  std::uint32_t word = 0;
  for (std::size_t i = 0; i < 4 && index + i < bytes.size(); ++i) {
    word |= std::uint32_t{bytes[index + i]} << (8 * i);
  }
  return word;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using vartik::fuzz::Require;
  const std::span<const std::uint8_t> bytes(data, size);
  const auto largest = static_cast<std::int32_t>(WordAt(bytes, 0));
  const vartik::MillisecondsOfDay reading = WordAt(bytes, 4);
  const vartik::DayClock clock = [reading] { return reading; };

  const auto problem = vartik::NewProblem(largest, clock);
  Require(problem.has_value() == (largest >= vartik::kSmallestDealableDividend),
          "a problem exactly from 6 up");
  if (problem) {
    vartik::fuzz::RequireDealable(*problem, largest);
    Require(vartik::NewProblem(largest, clock) == problem, "the same reading deals the same");
  }
  return 0;
}
