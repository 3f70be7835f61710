# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: 2026 Vartik developers
# What the scripts that run the built program on a virtual X display share: a display of
# their own, a private session bus, starting and finding the program, waits and screenshots;
# the window's places and what the screen shows there come from places.sh.
# Everything the scripts start is marked through its environment, so that whatever it starts
# in turn can be found afterwards and nothing outlives the test.
# shellcheck shell=bash

# shellcheck source=tests/support/xvfb.sh
source "$(dirname "${BASH_SOURCE[0]}")/xvfb.sh"
# shellcheck source=tests/support/places.sh
source "$(dirname "${BASH_SOURCE[0]}")/places.sh"

# require_tools TOOL...: exits 77 (skipped) when one of the tools is missing.
require_tools() {
  local tool
  for tool in "$@"; do
    if ! command -v "$tool" >/dev/null; then
      echo "skipped: $tool is missing (scripts/test.sh installs it)"
      exit 77
    fi
  done
}

work=$(mktemp -d)
# Put into the environment of what the test starts (env "$marker" COMMAND), and so inherited
# by whatever that starts in turn.
marker="VARTIK_TEST_RUN=$work"
xvfb_pid=
program_pid=
window=
bus_pid=
bus_address=
helper_pids=()

cleanup() {
  # shellcheck disable=SC2046 # process ids, one word each
  stop_processes $program_pid "${helper_pids[@]}" $bus_pid $(marked_processes)
  # shellcheck disable=SC2086 # empty once the display is stopped
  stop_processes $xvfb_pid
  rm -rf "$work"
}
trap cleanup EXIT

fail() {
  echo "FAIL: $*" >&2
  exit 1
}

# within TENTHS COMMAND...: runs COMMAND every tenth of a second until it succeeds; fails if it
# has not after TENTHS tenths of a second (however long COMMAND itself takes).
within() {
  local deadline=$((${EPOCHREALTIME/[.,]/} / 100000 + $1))
  shift
  until "$@"; do
    [ $((${EPOCHREALTIME/[.,]/} / 100000)) -lt "$deadline" ] || return 1
    sleep 0.1
  done
}

# running PID: the process is there and has not ended (a child that has ended stays as a zombie
# until waited for).
running() {
  local state
  state=$(ps -o stat= -p "$1") && [[ "$state" != Z* ]]
}

ended() {
  ! running "$1"
}

# stop_processes PID...: asks them to end, and ends those still running after 5 s for good (a
# window manager caught in its shutdown ignores the request).
stop_processes() {
  local pid
  [ $# -gt 0 ] || return 0
  kill "$@" 2>/dev/null || true
  for pid in "$@"; do
    within 50 ended "$pid" || kill -KILL "$pid" 2>/dev/null || true
  done
}

# marked_processes: the processes still running that carry the mark, that is, that this test
# started or that were started on their behalf (a bus daemon the library launched, a service
# the bus activated).
marked_processes() {
  local file pid
  { grep -lzxF -- "$marker" /proc/[0-9]*/environ 2>/dev/null || true; } | while read -r file; do
    pid=${file#/proc/}
    echo "${pid%/environ}"
  done
}

program_ended() {
  ! kill -0 "$program_pid" 2>/dev/null
}

# escape_ends_program: Esc ends the program started as $program_pid, with exit code 0. Otherwise
# returns 1 with what went wrong in $ending_fault, for the caller to report its own way.
escape_ends_program() {
  local status=0
  ending_fault=
  xdotool key Escape
  if ! within 100 program_ended; then
    ending_fault="Esc did not end the program"
    return 1
  fi
  wait "$program_pid" || status=$?
  program_pid=
  [ "$status" -eq 0 ] || ending_fault="the program ended with exit code $status"
  [ -z "$ending_fault" ]
}

# start_display SCREEN: a display of its own with one screen of that size, e.g. 800x600x24.
start_display() {
  vartik_xvfb_start "$1" "$work" || fail "no display"
  xvfb_pid=$vartik_xvfb_pid
  # The pointer stays in the screen's bottom right corner, below the window, so that no control
  # is drawn hovered.
  local size=${1%x*}
  xdotool mousemove $((${size%x*} - 1)) $((${size#*x} - 1))
}

# pointer_to X Y: moves the pointer to that place on the screen and waits until it is there.
# (xdotool's own wait takes 15 s when the pointer is there already.)
pointer_to() {
  [[ "$(xdotool getmouselocation)" == "x:$1 y:$2 "* ]] || xdotool mousemove --sync "$1" "$2"
}

# start_session_bus SOCKET: a session bus of this test's own, listening on SOCKET; sets
# bus_address. Services it starts for its clients inherit its environment, so they keep to the
# test's folders and carry its mark.
start_session_bus() {
  local socket=$1
  mkdir -p "$work/bus-home" "$work/bus-runtime"
  chmod 0700 "$work/bus-runtime"
  : >"$work/bus-address"
  # --nofork keeps the daemon the child whose process id the test knows.
  env "$marker" HOME="$work/bus-home" XDG_RUNTIME_DIR="$work/bus-runtime" dbus-daemon --session \
    --nofork --address="unix:path=$socket" --print-address=3 3>"$work/bus-address" \
    >"$work/bus.log" 2>&1 &
  bus_pid=$!
  within 100 test -s "$work/bus-address" ||
    fail "the session bus did not start: $(cat "$work/bus.log")"
  bus_address=$(head -n 1 "$work/bus-address")
}

# stop_session_bus: ends the bus, and with it the services it started.
stop_session_bus() {
  stop_processes "$bus_pid"
  wait "$bus_pid" || true
  bus_pid=
}

# launch_program [env assignments...] -- [program arguments...]: starts the program on the
# display, marked, and waits for its window; unlike start_program it gives it no focus.
launch_program() {
  local assignments=()
  while [ "$1" != -- ]; do
    assignments+=("$1")
    shift
  done
  shift
  env "$marker" QT_QPA_PLATFORM=xcb "${assignments[@]}" "$program" "$@" >"$work/program.log" \
    2>&1 &
  program_pid=$!
  within 300 program_window || fail "no window appeared: $(cat "$work/program.log")"
}

# start_program [env assignments...] -- [program arguments...]: launch_program, then gives the
# window the keyboard focus (there is no window manager to do it).
start_program() {
  launch_program "$@"
  xdotool windowfocus --sync "$window"
  sleep 0.5
}

# windows_titled TITLE: the program's windows on show with exactly that title. (xdotool
# matches names without regard to case, and a message box's title, the program file's name,
# differs from the window's only in case.)
windows_titled() {
  local id
  for id in $(xdotool search --all --onlyvisible --pid "$program_pid" --name "^$1\$" \
    2>/dev/null); do
    [ "$(xdotool getwindowname "$id" 2>/dev/null)" = "$1" ] && echo "$id"
  done
  return 0
}

# program_window: sets window to the program's window once it is on show.
program_window() {
  program_ended && fail "the program ended early on $DISPLAY: $(cat "$work/program.log")"
  window=$(windows_titled Vartik | head -n 1)
  [ -n "$window" ]
}

# stop_program: ends the program when the test is done with it (if it has not ended by itself).
stop_program() {
  kill "$program_pid" 2>/dev/null || true
  wait "$program_pid" || true
  program_pid=
}

# screenshot FILE: the whole screen, once the last keys have been drawn.
screenshot() {
  sleep 0.5
  import -window root "png:$1"
}

# client_geometry WINDOW: the left, top, width and height of its client area on the screen.
client_geometry() {
  xwininfo -id "$1" | awk '/Absolute upper-left X/ { x = $NF } /Absolute upper-left Y/ { y = $NF }
    /Width:/ { w = $NF } /Height:/ { h = $NF } END { print x, y, w, h }'
}

# at X Y: moves the pointer to that place in the window's client area and waits until it is
# there.
at() {
  local left top _
  read -r left top _ < <(client_geometry "$window")
  pointer_to $((left + $1)) $((top + $2))
}

has_focus() {
  [ "$(xdotool getwindowfocus -f 2>/dev/null)" = "$1" ]
}

# box: the message box on show, if any (its title is the application's name).
box() {
  windows_titled vartik | head -n 1
}

box_open() {
  [ -n "$(box)" ]
}

box_closed() {
  ! box_open
}

# click_ok: clicks the open box's "OK" with the mouse, found from the box's bottom right corner
# by the caller's ok_from_corner (X Y), which depends on the style that draws the box.
click_ok() {
  local left top width height
  read -r left top width height < <(client_geometry "$(box)")
  pointer_to $((left + width - ok_from_corner[0])) $((top + height - ok_from_corner[1]))
  xdotool click 1
}
