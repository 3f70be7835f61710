// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Vartik developers

#include "tests/support/stepping_clock.h"

namespace vartik {

DayClock SteppingClock() {
  return [tick = MillisecondsOfDay{0}]() mutable {
    const MillisecondsOfDay reading = tick;
    tick = (tick + 1) % kMillisecondsPerDay;
    return reading;
  };
}

}  // namespace vartik
