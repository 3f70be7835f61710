// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Vartik developers

// Start-up of window programs, compared: for each run, starts a program, waits until its
// window shows a pixel of a given colour on the X server, reads how long the process has
// been on a CPU by then, and later its peak resident memory. Programs take turns within each round,
// so that whatever else the machine is doing falls on all of them alike.
//
//   startup_probe RUNS NAME COLOUR PROGRAM [NAME COLOUR PROGRAM]...
//
// COLOUR is RRGGBB; PROGRAM is a path, or a path and arguments in one word separated by blanks
// ("bench/vartik_startup_parts sheet fonts"). The first program is the reference of the ratios.
// Needs DISPLAY set to a server without a window manager or compositor (Xvfb), whose root window is
// not of COLOUR.

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>
#include <xcb/damage.h>
#include <xcb/xcb.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iomanip>
#include <iostream>
#include <memory>
#include <optional>
#include <span>
#include <sstream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include <poll.h>

#include "bench/quantile.h"

namespace {

using Clock = std::chrono::steady_clock;
using vartik::Quantile;

// The peak memory is read this long after the first frame, when start-up is over.
constexpr auto kSettle = std::chrono::milliseconds(200);
// A program that shows nothing in this time has failed.
constexpr auto kGiveUp = std::chrono::seconds(20);
// A program that has not ended this long after SIGTERM is killed.
constexpr auto kStopGrace = std::chrono::seconds(2);
// Wide enough for names such as "+accessibility".
constexpr int kNameWidth = 15;
// Damage events wake the probe; this is only a fallback for a missed one.
constexpr int kPollFallbackMs = 5;

struct TProgram {
  std::string Name;
  std::uint32_t Colour;
  std::string Path;
  std::vector<double> Milliseconds;
  std::vector<double> CpuMilliseconds;
  std::vector<double> PeakKiB;
};

struct TRun {
  double Milliseconds;
  double CpuMilliseconds;
  double PeakKiB;
};

template <typename T>
using XcbReply = std::unique_ptr<T, decltype(&std::free)>;

template <typename T>
XcbReply<T> Own(T* reply) {
  return {reply, &std::free};
}

class TProbe {
 public:
  TProbe() : connection_(xcb_connect(nullptr, nullptr)) {
    if (xcb_connection_has_error(connection_) != 0) {
      throw std::runtime_error("cannot connect to the X server (is DISPLAY set?)");
    }
    screen_ = xcb_setup_roots_iterator(xcb_get_setup(connection_)).data;
    const auto damage = Own(xcb_damage_query_version_reply(
        connection_, xcb_damage_query_version(connection_, 1, 1), nullptr));
    const xcb_query_extension_reply_t* extension =
        xcb_get_extension_data(connection_, &xcb_damage_id);
    if (!damage || extension == nullptr || extension->present == 0) {
      throw std::runtime_error("the X server has no DAMAGE extension");
    }
    damageEvent_ = extension->first_event + XCB_DAMAGE_NOTIFY;
    const std::uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
    xcb_change_window_attributes(connection_, screen_->root, XCB_CW_EVENT_MASK, &mask);
    xcb_flush(connection_);
  }
  ~TProbe() { xcb_disconnect(connection_); }
  TProbe(const TProbe&) = delete;
  TProbe& operator=(const TProbe&) = delete;
  TProbe(TProbe&&) = delete;
  TProbe& operator=(TProbe&&) = delete;

  TRun Run(const TProgram& program) {
    Drain();
    const Clock::time_point start = Clock::now();
    const pid_t pid = Spawn(program.Path);
    xcb_damage_damage_t damage = 0;
    std::optional<double> milliseconds;
    double cpuMilliseconds = 0;
    while (!milliseconds) {
      if (Clock::now() - start > kGiveUp) {
        Stop(pid);
        throw std::runtime_error(program.Name + " showed no frame");
      }
      const auto event = NextEvent();
      const std::uint8_t type = event ? (event->response_type & 0x7fU) : 0;
      if (type == XCB_MAP_NOTIFY && window_ == 0) {
        // xcb's events are one C struct read as another, by their type.
        // NOLINTNEXTLINE(cppcoreguidelines-pro-type-reinterpret-cast)
        const auto* const map = reinterpret_cast<const xcb_map_notify_event_t*>(event.get());
        if (map->event != screen_->root || map->override_redirect != 0) {
          continue;
        }
        window_ = map->window;
        damage = xcb_generate_id(connection_);
        xcb_damage_create(connection_, damage, window_, XCB_DAMAGE_REPORT_LEVEL_NON_EMPTY);
      } else if (type == damageEvent_) {
        xcb_damage_subtract(connection_, damage, XCB_NONE, XCB_NONE);
      } else if (event && window_ == 0) {
        continue;
      }
      // After the map, every wake-up looks at the screen, a fallback timeout included.
      if (window_ != 0 && Shows(program.Colour)) {
        milliseconds = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
        cpuMilliseconds = CpuMilliseconds(pid);
      }
    }
    std::this_thread::sleep_for(kSettle);
    const double peak = PeakKiB(pid);
    Stop(pid);
    window_ = 0;
    return {*milliseconds, cpuMilliseconds, peak};
  }

 private:
  // The command is the program's path and its arguments, separated by blanks.
  static pid_t Spawn(const std::string& command) {
    std::vector<std::string> words;
    std::istringstream split(command);
    for (std::string word; split >> word;) {
      words.push_back(word);
    }
    if (words.empty()) {
      throw std::runtime_error("no program to start");
    }
    std::vector<char*> argv;
    for (std::string& word : words) {
      argv.push_back(word.data());
    }
    argv.push_back(nullptr);
    pid_t pid = 0;
    if (posix_spawn(&pid, words.front().c_str(), nullptr, nullptr, argv.data(), environ) != 0) {
      throw std::runtime_error("cannot start " + command);
    }
    return pid;
  }

  // Asks the program to end, and makes it if it does not within a while.
  static void Stop(pid_t pid) {
    kill(pid, SIGTERM);
    const Clock::time_point asked = Clock::now();
    int status = 0;
    while (waitpid(pid, &status, WNOHANG) == 0) {
      if (Clock::now() - asked > kStopGrace) {
        kill(pid, SIGKILL);
        waitpid(pid, &status, 0);
        return;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
  }

  // Time on a CPU of all the process's threads so far, to the nanosecond: other processes
  // stretch the wall-clock time of a start-up much more than this.
  static double CpuMilliseconds(pid_t pid) {
    double nanoseconds = 0;
    const std::filesystem::path tasks = "/proc/" + std::to_string(pid) + "/task";
    for (const auto& task : std::filesystem::directory_iterator(tasks)) {
      std::ifstream schedstat(task.path() / "schedstat");
      double onCpu = 0;
      schedstat >> onCpu;
      nanoseconds += onCpu;
    }
    return nanoseconds / 1e6;
  }

  static double PeakKiB(pid_t pid) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string key;
    while (status >> key) {
      if (key == "VmHWM:") {
        double kib = 0;
        status >> kib;
        return kib;
      }
      status.ignore(1 << 20, '\n');
    }
    throw std::runtime_error("no VmHWM for process " + std::to_string(pid));
  }

  // Throws away what the last run's window left behind (its unmap, its destruction).
  void Drain() {
    xcb_flush(connection_);
    while (Own(xcb_poll_for_event(connection_))) {
    }
  }

  XcbReply<xcb_generic_event_t> NextEvent() {
    xcb_flush(connection_);
    if (auto* event = xcb_poll_for_queued_event(connection_)) {
      return Own(event);
    }
    pollfd socket{xcb_get_file_descriptor(connection_), POLLIN, 0};
    if (poll(&socket, 1, kPollFallbackMs) > 0) {
      return Own(xcb_poll_for_event(connection_));
    }
    return {nullptr, &std::free};
  }

  // Reads the window's part of the screen back; root-relative, since the window may reach
  // past the screen's edge, where reading the window itself is refused.
  bool Shows(std::uint32_t colour) {
    const auto geometry =
        Own(xcb_get_geometry_reply(connection_, xcb_get_geometry(connection_, window_), nullptr));
    const auto origin = Own(xcb_translate_coordinates_reply(
        connection_, xcb_translate_coordinates(connection_, window_, screen_->root, 0, 0),
        nullptr));
    if (!geometry || !origin) {
      return false;
    }
    const int left = std::max<int>(origin->dst_x, 0);
    const int top = std::max<int>(origin->dst_y, 0);
    const int right = std::min<int>(origin->dst_x + geometry->width, screen_->width_in_pixels);
    const int bottom = std::min<int>(origin->dst_y + geometry->height, screen_->height_in_pixels);
    if (right <= left || bottom <= top) {
      return false;
    }
    const auto image = Own(xcb_get_image_reply(
        connection_,
        xcb_get_image(connection_, XCB_IMAGE_FORMAT_Z_PIXMAP, screen_->root,
                      static_cast<std::int16_t>(left), static_cast<std::int16_t>(top),
                      static_cast<std::uint16_t>(right - left),
                      static_cast<std::uint16_t>(bottom - top), ~0U),
        nullptr));
    if (!image || image->depth < 24) {
      return false;
    }
    // 24-bit colour comes as 32-bit pixels in the server's (little-endian) order.
    // NOLINTNEXTLINE(cppcoreguidelines-pro-type-reinterpret-cast)
    const std::span pixels(reinterpret_cast<const std::uint32_t*>(xcb_get_image_data(image.get())),
                           static_cast<std::size_t>(xcb_get_image_data_length(image.get())) / 4);
    return std::ranges::any_of(
        pixels, [colour](std::uint32_t pixel) { return (pixel & 0xffffffU) == colour; });
  }

  xcb_connection_t* connection_;
  xcb_screen_t* screen_ = nullptr;
  std::uint8_t damageEvent_ = 0;
  xcb_window_t window_ = 0;
};

// The median of the per-round ratios: each round's programs ran side by side, under the same
// load, so this one is the least moved by what else the machine did.
double PairedRatio(const std::vector<double>& values, const std::vector<double>& reference) {
  std::vector<double> ratios;
  for (std::size_t i = 0; i < values.size(); ++i) {
    ratios.push_back(values[i] / reference[i]);
  }
  return Quantile(ratios, 0.5);
}

void PrintTable(const std::vector<TProgram>& programs, std::string_view quantity,
                std::vector<double> TProgram::*values, int decimals) {
  const TProgram& reference = programs.front();
  const double referenceMedian = Quantile(reference.*values, 0.5);
  std::cout << std::left << std::setw(kNameWidth) << "program" << std::right;
  for (const char* heading : {"min", "q1", "median", "q3", "max", "ratio", "paired"}) {
    std::cout << std::setw(11) << heading;
  }
  std::cout << "   (" << quantity << ")\n" << std::fixed;
  for (const TProgram& program : programs) {
    std::cout << std::left << std::setw(kNameWidth) << program.Name << std::right
              << std::setprecision(decimals);
    for (const double q : {0.0, 0.25, 0.5, 0.75, 1.0}) {
      std::cout << std::setw(11) << Quantile(program.*values, q);
    }
    std::cout << std::setprecision(3) << std::setw(11)
              << Quantile(program.*values, 0.5) / referenceMedian << std::setw(11)
              << PairedRatio(program.*values, reference.*values) << '\n';
  }
}

}  // namespace

int main(int argc, char* argv[]) {
  const std::vector<std::string_view> arguments(argv + 1, argv + argc);
  if (arguments.size() < 4 || (arguments.size() - 1) % 3 != 0) {
    std::cerr << "usage: startup_probe RUNS NAME RRGGBB PROGRAM [NAME RRGGBB PROGRAM]...\n";
    return 2;
  }
  try {
    const int runs = std::stoi(std::string(arguments[0]));
    std::vector<TProgram> programs;
    for (std::size_t i = 1; i + 2 < arguments.size(); i += 3) {
      programs.push_back(
          {std::string(arguments[i]),
           static_cast<std::uint32_t>(std::stoul(std::string(arguments[i + 1]), nullptr, 16)),
           std::string(arguments[i + 2]),
           {},
           {},
           {}});
    }
    TProbe probe;
    for (int round = 0; round < runs; ++round) {
      // Each round the order turns, so that no program always runs first.
      for (std::size_t k = 0; k < programs.size(); ++k) {
        TProgram& program = programs[(k + static_cast<std::size_t>(round)) % programs.size()];
        const TRun run = probe.Run(program);
        program.Milliseconds.push_back(run.Milliseconds);
        program.CpuMilliseconds.push_back(run.CpuMilliseconds);
        program.PeakKiB.push_back(run.PeakKiB);
      }
    }
    std::cout << runs << " runs each, rounds interleaved; ratio = median / "
              << programs.front().Name << "'s median, paired = median of the per-round ratios\n";
    PrintTable(programs, "ms to first frame", &TProgram::Milliseconds, 1);
    PrintTable(programs, "CPU ms to first frame", &TProgram::CpuMilliseconds, 1);
    PrintTable(programs, "VmHWM KiB", &TProgram::PeakKiB, 0);
  } catch (const std::exception& error) {
    std::cerr << "startup_probe: " << error.what() << '\n';
    return 1;
  }
  return 0;
}
