// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Vartik developers

#include "core/day_clock.h"

#include <chrono>

namespace vartik {

MillisecondsOfDay UtcMillisecondsOfDay() {
  // system_clock counts from midnight UTC and leaves out leap seconds, so a whole day
  // is always kMillisecondsPerDay of its milliseconds.
  const auto sinceEpoch = std::chrono::duration_cast<std::chrono::milliseconds>(
      std::chrono::system_clock::now().time_since_epoch());
  return static_cast<MillisecondsOfDay>(sinceEpoch.count() % kMillisecondsPerDay);
}

}  // namespace vartik
