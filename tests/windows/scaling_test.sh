#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: 2026 Vartik developers
# vartik.exe under Wine at a desktop scale, as Windows' display settings set it (LogPixels in
# HKCU\Control Panel\Desktop: 96 is 100 %, 120 is 125 % and so on), in a Wine prefix of its own
# on a virtual X display of its own under openbox. On the asking, wrong-answer and right-answer
# screens: the window's client area is the layout's times the scale, the coloured controls
# fill the layout's places times the scale (within 3 pixels), and every field and button on
# show has its frame closed on all four sides. With VARTIK_TEST_SHOTS set to a folder, the
# window at each screen is kept there.
#
#   scaling_test.sh VARTIK_EXE LOGPIXELS
#
# Exits 1 when a check fails, 77 (skipped) when a tool is missing.
set -euo pipefail

exe=$(realpath "${1:?path of vartik.exe}")
dpi=${2:?LogPixels, e.g. 120}
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
# shellcheck source=tests/windows/wine_prefix.sh
source "$here/wine_prefix.sh"
vartik_wine_test xwininfo import compare convert python3
shots=${VARTIK_TEST_SHOTS:-}
scale=$(awk -v d="$dpi" 'BEGIN { print d / 96 }')
percent=$((dpi * 100 / 96))

# scaled N: the layout's N pixels at this scale, rounded.
scaled() {
  awk -v n="$1" -v s="$scale" 'BEGIN { printf "%d", n * s + 0.5 }'
}

# scaled_place X Y WIDTH HEIGHT: that place of the layout at this scale, rounded.
scaled_place() {
  echo "$(scaled "$1") $(scaled "$2") $(scaled "$3") $(scaled "$4")"
}

# rect_of X Y W H: that rectangle of the layout on the screen, in device pixels (fractions kept).
rect_of() {
  local left top _
  read -r left top _ < <(client_geometry "$window")
  awk -v l="$left" -v t="$top" -v s="$scale" -v x="$1" -v y="$2" -v w="$3" -v h="$4" \
    'BEGIN { printf "%g,%g,%g,%g", l + x * s, t + y * s, w * s, h * s }'
}

# frames_closed SCREEN CONTROL...: the frames of those controls in a fresh screenshot.
frames_closed() {
  local screen=$1 control arguments=()
  shift
  screenshot "$work/$screen.png"
  for control in "$@"; do
    # shellcheck disable=SC2046 # four numbers
    arguments+=("$control=$(rect_of $(layout_place "$control"))")
  done
  python3 "$here/frames.py" "$work/$screen.png" "$scale" "${arguments[@]}" ||
    { keep "$screen"; fail "a frame is open on the $screen screen at $percent %"; }
  keep "$screen"
}

# keep SCREEN: the window's client area, kept in VARTIK_TEST_SHOTS when set.
keep() {
  [ -z "$shots" ] || import -window "$window" "png:$shots/wine-$percent-$1.png"
}

# place_is NAME COLOUR X Y WIDTH HEIGHT: the colour fills that rectangle of the layout, scaled,
# within 3 device pixels each way (a WIDTH and HEIGHT of - are not checked: the problem label
# sizes itself to its text, whose height in the font's whole pixels does not scale exactly).
place_is() {
  local found expected
  # shellcheck disable=SC2046 # four numbers
  read -r -a found < <(colour_box "$2" $(scaled_place "$3" "$4" "${5/-/400}" "${6/-/80}"))
  read -r -a expected < <(scaled_place "$3" "$4" "${5/-/0}" "${6/-/0}")
  [ "$5" != - ] || expected[2]=${found[2]}
  [ "$6" != - ] || expected[3]=${found[3]}
  place_matches "$1" "$2" "${found[*]}" "${expected[*]}" " at $percent %"
}

# shown_scaled COLOUR X Y WIDTH HEIGHT: the colour fills much of that place of the layout, scaled.
shown_scaled() {
  local colour=$1
  shift
  # shellcheck disable=SC2046 # four numbers
  painted "$colour" 2000 $(scaled_place "$@")
}

# click_layout X Y: a click at that place of the layout.
click_layout() {
  at "$(scaled "$1")" "$(scaled "$2")"
  xdotool click 1
}

start_display 2048x1536x24
openbox >"$work/openbox.log" 2>&1 &
helper_pids+=($!)
vartik_wine_prefix_new "$work/wine"
# The desktop's scale, read by Wine's display driver as it starts: set, then Wine started anew.
wine reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d "$dpi" /f >/dev/null 2>&1
wineserver -k >/dev/null 2>&1 || true
wineserver -w >/dev/null 2>&1 || true
wineserver -p >/dev/null 2>&1
wine wineboot >/dev/null 2>&1

echo "At $percent % (LogPixels $dpi)"
WINEDEBUG=-all wine "$exe" >"$work/program.log" 2>&1 &
program_pid=$!
within 600 program_window || fail "no window titled Vartik appeared: $(cat "$work/program.log")"
within 100 has_focus "$window" || fail "the window did not take the keyboard focus"
read -r _ _ width height < <(client_geometry "$window")
# shellcheck disable=SC2046 # four numbers
read -r _ _ client_width client_height < <(scaled_place $(layout_place Form1))
{ [ "$width" = "$client_width" ] && [ "$height" = "$client_height" ]; } ||
  fail "the client area is ${width}x$height, not ${client_width}x$client_height at $percent %"
echo "  client area: ${width}x$height"

xdotool type 10
xdotool key Tab space
# shellcheck disable=SC2046 # four numbers
within 100 shown_scaled '#0000ff' $(problem_place) || fail "10, Tab, Space started no exercise"
read -r x y _ < <(layout_place Label4)
place_is "the problem" '#0000ff' "$x" "$y" - -
frames_closed asking Edit1 Button1 Edit2 Button3 Button2

xdotool type 0
xdotool key Tab space
# shellcheck disable=SC2046 # four numbers
within 50 shown_scaled '#ff0000' $(layout_place Label6) || fail "a wrong answer showed no Chyba"
# shellcheck disable=SC2046 # four numbers
place_is "Chyba" '#ff0000' $(layout_place Label6)
frames_closed wrong Edit1 Button1 Edit3 Button4 Button2

right=
for _ in $(seq 40); do
  # shellcheck disable=SC2046 # two numbers
  click_layout $(layout_middle Button4) # "Další příklad"
  sleep 0.3
  xdotool type 2
  xdotool key Tab space
  # shellcheck disable=SC2046 # four numbers
  if within 30 shown_scaled '#00ff00' $(layout_place Label5); then
    right=yes
    break
  fi
  # shellcheck disable=SC2046 # four numbers
  within 30 shown_scaled '#ff0000' $(layout_place Label6) || fail "an answer showed no verdict"
done
[ -n "$right" ] || fail "2 was never judged right in 40 problems up to 10"
# shellcheck disable=SC2046 # four numbers
place_is "Správně" '#00ff00' $(layout_place Label5)
frames_closed right Edit1 Button1 Edit2 Button4 Button2

xdotool key Escape
within 100 program_ended || fail "Esc did not end the program"
echo "PASS"
