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
# shellcheck source=tests/support/x_session.sh
source "$here/../support/x_session.sh"
# shellcheck source=tests/windows/wine_prefix.sh
source "$here/wine_prefix.sh"
require_tools Xvfb xdotool xwininfo import compare convert wine openbox python3
export "${marker?}"
trap 'vartik_wine_prefix_end; cleanup' EXIT
shots=${VARTIK_TEST_SHOTS:-}
scale=$(awk -v d="$dpi" 'BEGIN { print d / 96 }')
percent=$((dpi * 100 / 96))

# scaled N: the layout's N pixels at this scale, rounded.
scaled() {
  awk -v n="$1" -v s="$scale" 'BEGIN { printf "%d", n * s + 0.5 }'
}

# rect_of X Y W H: that rectangle of the layout on the screen, in device pixels (fractions kept).
rect_of() {
  local left top _
  read -r left top _ < <(client_geometry "$window")
  awk -v l="$left" -v t="$top" -v s="$scale" -v x="$1" -v y="$2" -v w="$3" -v h="$4" \
    'BEGIN { printf "%g,%g,%g,%g", l + x * s, t + y * s, w * s, h * s }'
}

# The layout's places of the fields and buttons.
declare -A layout=(
  [Edit1]="320 136 61 30" [Button1]="420 140 109 25" [Button2]="630 450 110 35"
  [Edit2]="440 236 153 83" [Button3]="630 236 110 83" [Button4]="630 236 110 83"
  [Edit3]="440 236 153 83"
)

# frames_closed SCREEN CONTROL...: the frames of those controls in a fresh screenshot.
frames_closed() {
  local screen=$1 control arguments=()
  shift
  screenshot "$work/$screen.png"
  for control in "$@"; do
    # shellcheck disable=SC2086 # four numbers
    arguments+=("$control=$(rect_of ${layout[$control]})")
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
  read -r -a found < <(colour_box "$2" "$(scaled "$3")" "$(scaled "$4")" "$(scaled "${5/-/400}")" \
    "$(scaled "${6/-/80}")")
  expected=("$(scaled "${5/-/0}")" "$(scaled "${6/-/0}")" "$(scaled "$3")" "$(scaled "$4")")
  [ "$5" != - ] || expected[0]=${found[0]}
  [ "$6" != - ] || expected[1]=${found[1]}
  place_matches "$1" "$2" "${found[*]}" "${expected[*]}" " at $percent %"
}

painted() {
  local left top _ x y w h
  read -r left top _ < <(client_geometry "$window")
  x=$(scaled "$2") y=$(scaled "$3") w=$(scaled "$4") h=$(scaled "$5")
  import -window root "png:$work/screen.png"
  [ "$(pixels "$work/screen.png" "$1" "${w}x${h}+$((left + x))+$((top + y))")" -gt 2000 ]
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
{ [ "$width" = "$(scaled 800)" ] && [ "$height" = "$(scaled 553)" ]; } ||
  fail "the client area is ${width}x$height, not $(scaled 800)x$(scaled 553) at $percent %"
echo "  client area: ${width}x$height"

xdotool type 10
xdotool key Tab space
within 100 painted '#0000ff' 40 240 60 75 || fail "10, Tab, Space started no exercise"
place_is "the problem" '#0000ff' 40 240 - -
frames_closed asking Edit1 Button1 Edit2 Button3 Button2

xdotool type 0
xdotool key Tab space
within 50 painted '#ff0000' 380 364 214 57 || fail "a wrong answer showed no Chyba"
place_is "Chyba" '#ff0000' 380 364 214 57
frames_closed wrong Edit1 Button1 Edit3 Button4 Button2

right=
for _ in $(seq 40); do
  click_layout 685 277 # "Další příklad"
  sleep 0.3
  xdotool type 2
  xdotool key Tab space
  if within 30 painted '#00ff00' 380 364 214 52; then
    right=yes
    break
  fi
  within 30 painted '#ff0000' 380 364 214 57 || fail "an answer showed no verdict"
done
[ -n "$right" ] || fail "2 was never judged right in 40 problems up to 10"
place_is "Správně" '#00ff00' 380 364 214 52
frames_closed right Edit1 Button1 Edit2 Button4 Button2

xdotool key Escape
within 100 program_ended || fail "Esc did not end the program"
echo "PASS"
