#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: 2026 Vartik developers
# Runs the built program on a virtual X display (Xvfb), types into it with xdotool and takes
# screenshots with ImageMagick, to show that nothing but the window steers it:
#
#   outside_input_test.sh toolkit-options PROGRAM
#       toolkit options on the command line (a style sheet painting everything magenta, another
#       style, right-to-left layout, a plug-in folder) leave the window pixel for pixel alike;
#   outside_input_test.sh keeps-nothing PROGRAM
#       a round of the drill with HOME, the XDG folders, TMPDIR and the working folder all
#       pointed at empty folders leaves every one of them empty and nothing running, with no
#       session bus, with one named by DBUS_SESSION_BUS_ADDRESS and with one in XDG_RUNTIME_DIR.
#
# Exits 77 (skipped) when Xvfb, xdotool or ImageMagick is missing; scripts/test.sh installs them.
set -euo pipefail

mode=${1:?mode: toolkit-options or keeps-nothing}
program=$(realpath "${2:?path of the built program}")

# shellcheck source=tests/support/x_session.sh
source "$(dirname "${BASH_SOURCE[0]}")/../support/x_session.sh"
require_tools Xvfb xdotool import compare

toolkit_options() {
  echo '* { color: #ff00ff; background: #ff00ff; border: 4px solid #ff00ff; }' >"$work/magenta.qss"
  local options=(-stylesheet "$work/magenta.qss" -style windows -platformpluginpath /nonexistent
    -reverse)
  local run
  for run in plain options; do
    if [ "$run" = plain ]; then
      start_program --
    else
      start_program -- "${options[@]}"
    fi
    # An entry and Tab: the focus leaves the field, so no blinking text cursor is caught.
    xdotool type 50
    xdotool key Tab
    screenshot "$work/$run.png"
    stop_program
  done

  local title differing magenta
  title=$(pixels "$work/plain.png" '#0000ff')
  [ "$title" -gt 1000 ] || fail "the plain run shows no blue title ($title pixels)"
  magenta=$(pixels "$work/options.png" '#ff00ff')
  [ "$magenta" -eq 0 ] || fail "the style sheet option painted $magenta pixels magenta"
  differing=$(compare -metric AE "$work/plain.png" "$work/options.png" null: 2>&1 || true)
  [ "$differing" = 0 ] || fail "$differing pixels differ with ${options[*]}"
  echo "toolkit options changed nothing: ${options[*]}"
}

# keeps_nothing_with BUS: a round of the drill in empty folders, where BUS is the session bus
# the program finds: none at all, one named by DBUS_SESSION_BUS_ADDRESS, or the user's bus in
# XDG_RUNTIME_DIR. With a bus, the program must still look for a screen reader's bus on it.
keeps_nothing_with() {
  local bus=$1 scratch="$work/scratch-$1" folder
  local folders=(home config data cache state runtime tmp cwd)
  for folder in "${folders[@]}"; do
    mkdir -p "$scratch/$folder"
  done
  chmod 0700 "$scratch/runtime"

  local ours=() monitor_pid=
  case "$bus" in
    none) unset DBUS_SESSION_BUS_ADDRESS ;;
    address)
      start_session_bus "$work/session-bus"
      export DBUS_SESSION_BUS_ADDRESS=$bus_address
      ;;
    user-bus)
      start_session_bus "$scratch/runtime/bus"
      unset DBUS_SESSION_BUS_ADDRESS
      ;;
  esac
  if [ -n "$bus_pid" ]; then
    dbus-monitor --address "$bus_address" >"$work/monitor-$bus.log" 2>&1 &
    monitor_pid=$!
    helper_pids+=("$monitor_pid")
    ours=("$bus_pid")
    # The monitor's first line is its own name arriving: from then on it sees every call.
    within 100 test -s "$work/monitor-$bus.log" || fail "dbus-monitor did not start"
  fi

  cd "$scratch/cwd"
  start_program HOME="$scratch/home" XDG_CONFIG_HOME="$scratch/config" \
    XDG_DATA_HOME="$scratch/data" XDG_CACHE_HOME="$scratch/cache" \
    XDG_STATE_HOME="$scratch/state" XDG_RUNTIME_DIR="$scratch/runtime" TMPDIR="$scratch/tmp" --
  cd "$work"
  # A round: the largest dividend, "Pokračuj", an answer, "OK" (Return presses a focused button).
  xdotool type 50
  xdotool key Tab Return
  sleep 0.3
  xdotool type 7
  xdotool key Tab Return
  screenshot "$work/verdict.png"
  local right wrong
  right=$(pixels "$work/verdict.png" '#00ff00')
  wrong=$(pixels "$work/verdict.png" '#ff0000')
  [ "$right" -gt 5000 ] || [ "$wrong" -gt 5000 ] ||
    fail "bus $bus: no verdict on show after the round ($right green, $wrong red pixels)"

  xdotool key Escape
  local status=0
  within 100 program_ended || fail "bus $bus: Esc did not close the window"
  wait "$program_pid" || status=$?
  program_pid=
  [ "$status" -eq 0 ] ||
    fail "bus $bus: the program ended with status $status: $(cat "$work/program.log")"

  local pid left=()
  for pid in $(marked_processes); do
    [[ " ${ours[*]} " == *" $pid "* ]] || left+=("$pid")
  done
  [ ${#left[@]} -eq 0 ] ||
    fail "bus $bus: the program left processes running:"$'\n'"$(ps -o pid,args -p "${left[*]}")"
  if [ -n "$monitor_pid" ]; then
    grep -A1 'member=NameHasOwner' "$work/monitor-$bus.log" | grep -q 'string "org.a11y.Bus"' ||
      fail "bus $bus: the program never asked its session bus for a screen reader's bus"
    kill "$monitor_pid"
    stop_session_bus
  fi

  local files
  files=$(find "$scratch" -mindepth 2 ! -path "$scratch/runtime/bus")
  [ -z "$files" ] || fail "bus $bus: the program left files behind:"$'\n'"$files"
  echo "bus $bus: a round of the drill left ${folders[*]} empty and nothing running"
}

keeps_nothing() {
  local bus
  for bus in none address user-bus; do
    keeps_nothing_with "$bus"
  done
}

start_display 800x600x24
case "$mode" in
  toolkit-options) toolkit_options ;;
  keeps-nothing) keeps_nothing ;;
  *) fail "unknown mode $mode" ;;
esac
