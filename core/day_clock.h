// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Vartik developers

#pragma once

#include <cstdint>
#include <functional>

namespace vartik {

// Milliseconds since midnight UTC, counted from hours, minutes, seconds and milliseconds.
using MillisecondsOfDay = std::uint32_t;

inline constexpr MillisecondsOfDay kMillisecondsPerDay = 24U * 60U * 60U * 1000U;

// The generator reseeds from this clock at every problem; tests inject a fixed one.
using DayClock = std::function<MillisecondsOfDay()>;

MillisecondsOfDay UtcMillisecondsOfDay();

}  // namespace vartik
