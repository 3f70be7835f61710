// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Vartik developers

#pragma once

#include <QString>

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <cstdlib>
#include <iostream>
#include <mutex>
#include <optional>
#include <stop_token>
#include <string>
#include <thread>

namespace vartik {

// Aborts the whole process when a step of the random walk does not return in time: a hung
// step sits in an event loop of its own or in a loop that never ends, where no check of the
// test would run. The report names the seed and step, so that the walk can be replayed.
class TStepWatchdog {
 public:
  // Far above what any step takes, even sanitized on a busy machine: passing it means a hang.
  static constexpr std::chrono::seconds kStepLimit{60};

  TStepWatchdog() : thread_([this](const std::stop_token& stop) { Watch(stop); }) {}

  void Begin(std::uint32_t seed, int step, const QString& action) {
    {
      const std::lock_guard lock(mutex_);
      seed_ = seed;
      step_ = step;
      action_ = action.toStdString();
      deadline_ = std::chrono::steady_clock::now() + kStepLimit;
      ++generation_;
    }
    changed_.notify_one();
  }

  void End() {
    {
      const std::lock_guard lock(mutex_);
      deadline_.reset();
      ++generation_;
    }
    changed_.notify_one();
  }

 private:
  void Watch(const std::stop_token& stop) {
    std::unique_lock lock(mutex_);
    while (!stop.stop_requested()) {
      const std::uint64_t seen = generation_;
      const auto changed = [&] { return generation_ != seen; };
      if (!deadline_) {
        changed_.wait(lock, stop, changed);
      } else if (!changed_.wait_until(lock, stop, *deadline_, changed) && !stop.stop_requested()) {
        std::cerr << "random walk: seed " << seed_ << ", step " << step_ << " (" << action_
                  << ") did not return within " << kStepLimit.count()
                  << " s; replay with VARTIK_WALK_SEED=" << seed_
                  << " VARTIK_WALK_ACTIONS=" << step_ << std::endl;
        std::abort();
      }
    }
  }

  std::mutex mutex_;
  std::condition_variable_any changed_;
  std::uint64_t generation_ = 0;
  std::optional<std::chrono::steady_clock::time_point> deadline_;
  std::uint32_t seed_ = 0;
  int step_ = 0;
  std::string action_;
  std::jthread thread_;  // last: it reads the members above
};

}  // namespace vartik
