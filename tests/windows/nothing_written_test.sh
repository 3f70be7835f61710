#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: 2026 Vartik developers
# The Windows program writes nothing: in a Wine prefix of its own, on a virtual X display of its
# own, a round of the drill and Esc leave the prefix's files and registry as they were, but for
# what Wine itself changes whenever it starts, and the folder the program was started in empty.
#
#   nothing_written_test.sh zip VARTIK_EXE    the program as the zip ships it, started from a
#                                             folder outside the prefix
#   nothing_written_test.sh msi VARTIK_MSI    the program the MSI installs, started from
#                                             Program Files after a silent install
#
# Exits 1 when a check fails, 77 (skipped) when a tool is missing.
set -euo pipefail

mode=${1:?zip or msi}
package=$(realpath "${2:?path of vartik.exe or of the MSI}")
# shellcheck source=tests/windows/wine_prefix.sh
source "$(dirname "${BASH_SOURCE[0]}")/wine_prefix.sh"
vartik_wine_test xwininfo import compare

# What Wine changes by itself at every start, with or without a program: the date of the display
# driver it fills in (HKLM\System\CurrentControlSet\Control\Class\{4d36e968-…}\0000). Each line
# of the registry's difference must match this.
wine_own_changes='^[<>] "DriverDateData"=hex:'

# snapshot FILE: the prefix as it lies on the disk once Wine's server has ended and written the
# registry: every file but the registry's with its size and content hash, then the registry's
# three files without the time stamps Wine keeps for each key.
snapshot() {
  wineserver -k >/dev/null 2>&1 || true
  wineserver -w >/dev/null 2>&1 || true
  (
    cd "$WINEPREFIX"
    find . -path ./dosdevices -prune -o -type f ! -name '*.reg' -print0 | sort -z |
      xargs -0 sha256sum
    find . -path ./dosdevices -prune -o -type l -printf '%p -> %l\n' -o -type d -print | sort
    for hive in system.reg user.reg userdef.reg; do
      echo "== $hive"
      sed -E -e 's/^(\[.*\]) [0-9]+$/\1/' -e '/^#time=/d' "$hive"
    done
    # The user's own folders, which the prefix's Desktop, Documents and the like lead to.
    cd "$HOME"
    echo "== HOME"
    find . -type f -print0 | sort -z | xargs -0 -r sha256sum
    find . -type l -printf '%p -> %l\n' -o -type d -print | sort
  ) >"$1"
}

# wine_up: Wine's server and services again, started with their output going nowhere (as
# vartik_wine_prefix_new does), so that the program's start does not start them.
wine_up() {
  wineserver -p >/dev/null 2>&1
  wine wineboot >/dev/null 2>&1
}

# verdict_on_show: either verdict, looked for in the place both share, the right one's.
verdict_on_show() {
  shown '#ff0000' Label5 || shown '#00ff00' Label5
}

start_display 1024x768x24
openbox >"$work/openbox.log" 2>&1 &
helper_pids+=($!)
# A home of the test's own: Wine links the prefix's Desktop, Documents and the like to the
# user's folders in it, so a file written there would land outside the prefix.
export HOME="$work/home"
mkdir -p "$HOME/Desktop" "$HOME/Documents"
vartik_wine_prefix_new "$work/wine"

case $mode in
  zip)
    mkdir -p "$work/unpacked"
    cp "$package" "$work/unpacked/vartik.exe"
    exe="$work/unpacked/vartik.exe"
    ;;
  msi)
    wine msiexec /i "$(winepath -w "$package")" /qn >"$work/msiexec.log" 2>&1 ||
      fail "msiexec /i failed: $(cat "$work/msiexec.log")"
    exe="C:\\Program Files\\Vartik\\vartik.exe"
    ;;
  *) fail "unknown mode $mode (zip or msi)" ;;
esac

snapshot "$work/before.txt"
wine_up

echo "A round of the drill from the keyboard, then Esc ($mode)"
mkdir -p "$work/started-in"
(cd "$work/started-in" && exec wine "$exe") >"$work/program.log" 2>&1 &
program_pid=$!
within 600 program_window || fail "no window titled Vartik appeared: $(cat "$work/program.log")"
within 100 has_focus "$window" || fail "the window did not take the keyboard focus"
xdotool type 50
xdotool key Tab space
within 100 problem_on_show || fail "50, Tab, Space started no exercise"
xdotool type 1
xdotool key Tab space
within 100 verdict_on_show || fail "the answer showed no verdict"
escape_ends_program || fail "$ending_fault"

snapshot "$work/after.txt"
changes=$(diff "$work/before.txt" "$work/after.txt" | grep '^[<>]' || true)
unexpected=$(grep -Ev "$wine_own_changes" <<<"$changes" || true)
[ -z "$unexpected" ] || fail "the prefix changed beyond what Wine changes by itself:
$unexpected"
echo "  the prefix: unchanged but for Wine's own $(grep -c . <<<"$changes") line(s)"
[ -z "$(ls -A "$work/started-in")" ] ||
  fail "the folder it was started in holds $(ls -A "$work/started-in")"
echo "  the folder it was started in: empty"
if [ "$mode" = zip ]; then
  [ "$(ls -A "$work/unpacked")" = vartik.exe ] ||
    fail "the program's own folder holds $(ls -A "$work/unpacked")"
fi
echo "PASS"
