// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Vartik developers

#pragma once

#include "core/day_clock.h"

namespace vartik {

// Reads 0, 1, 2, ... ms, wrapping at midnight: every problem dealt from one clock gets a seed
// of its own, and every run deals the same problems, so a failure can be replayed.
DayClock SteppingClock();

}  // namespace vartik
