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
