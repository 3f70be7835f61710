#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: 2026 Vartik developers
# Runs vartik.exe under Wine, in a Wine prefix of its own, on a virtual X display of its own
# under openbox, and plays the drill as a user does, with real keys and mouse clicks: the entry
# check and its message boxes (closed with Return, Escape and a click on "OK"), a dropped click,
# an exercise started from the keyboard, a wrong and a right answer, and Esc to end. The places
# of the coloured controls are checked against the window's layout, which the Linux window
# meets too. With VARTIK_TEST_SHOTS set to a folder, a screenshot of each step is kept there.
#
#   program_test.sh VARTIK_EXE
#
# Exits 1 when a check fails, 77 (skipped) when a tool is missing.
set -euo pipefail

exe=$(realpath "${1:?path of vartik.exe}")
# shellcheck source=tests/windows/wine_prefix.sh
source "$(dirname "${BASH_SOURCE[0]}")/wine_prefix.sh"
vartik_wine_test xwininfo import compare convert

# Places in the window's client area, from its layout.
read -r -a pokracuj < <(layout_middle Button1)
# The middle of "OK" and of "Další příklad", which share the place.
read -r -a ok_button < <(layout_middle Button3)
# The score line sizes itself to its text; it is looked for in its place this wide.
read -r -a score_area < <(layout_place Label7)
score_area[2]=360
shots=${VARTIK_TEST_SHOTS:-}

# shot NAME: the screen now, as $work/NAME.png (and in VARTIK_TEST_SHOTS when set).
shot() {
  screenshot "$work/$1.png"
  [ -z "$shots" ] || cp "$work/$1.png" "$shots/wine-$1.png"
}

# window_shot NAME: the window's client area alone, kept only in VARTIK_TEST_SHOTS.
window_shot() {
  [ -z "$shots" ] || import -window "$window" "png:$shots/wine-$1-window.png"
}

# box_width: the open box's width once it has settled (it is mapped before it takes its size).
box_width() {
  local width last=
  for _ in $(seq 50); do
    read -r _ _ width _ < <(client_geometry "$(box)")
    [ "$width" = "$last" ] && break
    last=$width
    sleep 0.2
  done
  echo "$width"
}

# place_is NAME COLOUR X Y WIDTH HEIGHT: the colour fills that place of the client area, within
# 3 pixels each way (a WIDTH of - is not checked: the problem label sizes itself).
place_is() {
  local width=$5
  [ "$width" != - ] || width=$(colour_box "$2" "$3" "$4" 400 "$6" | cut -d' ' -f3)
  place_matches "$1" "$2" "$(colour_box "$2" "$3" "$4" "$width" "$6")" "$3 $4 $width $6"
}

# text_in X Y WIDTH HEIGHT: dark text is drawn in that place of the client area (the score
# line's text is in the palette's colour, smoothed at its edges, so no one colour can be
# counted).
text_in() {
  local left top _ dark
  read -r left top _ < <(client_geometry "$window")
  import -window root "png:$work/screen.png"
  dark=$(convert "$work/screen.png" -crop "$(geometry $((left + $1)) $((top + $2)) "$3" "$4")" \
    +repage -colorspace Gray -threshold 50% -negate -format '%[fx:round(mean * w * h)]' info:)
  [ "$dark" -gt 300 ]
}

# expect_box WHAT: a box titled as the program file opens, or the check fails.
expect_box() {
  within 100 box_open || { shot "fail"; fail "$1 showed no message box"; }
}

start_display 1280x1024x24
openbox >"$work/openbox.log" 2>&1 &
helper_pids+=($!)
vartik_wine_prefix_new "$work/wine"

WINEDEBUG=-all wine "$exe" >"$work/program.log" 2>&1 &
program_pid=$!
within 600 program_window || fail "no window titled Vartik appeared: $(cat "$work/program.log")"
within 100 has_focus "$window" || fail "the window did not take the keyboard focus"
shot start

echo "The entry has the focus at start: 5 and Tab show the whole-number message"
xdotool type 5
xdotool key Tab
expect_box "5 and Tab"
whole_number_width=$(box_width)
# The box's OK: found from its corner. The Windows style gives it 75 × 23 pixels and margins.
ok_from_corner=(49 22)
shot box-whole-number
xdotool key Return
within 50 box_closed || fail "Return did not close the box"
within 50 has_focus "$window" || fail "closing the box did not give the focus back to the window"

echo "The focus is back in the entry with its text selected: 7 replaces the 5"
xdotool type 7
xdotool key Tab
expect_box "7 in place of the selected 5"
[ "$(box_width)" = "$whole_number_width" ] || fail "7 showed another message than 5"
xdotool key Escape
within 50 box_closed || fail "Escape did not close the box"
within 50 program_window || fail "Escape in the box ended the program"

echo "1001 and Tab show the other message"
xdotool type 1001
xdotool key Tab
expect_box "1001 and Tab"
[ "$(box_width)" != "$whole_number_width" ] || fail "1001 showed the whole-number message"
shot box-too-large
xdotool key Return
within 50 box_closed || fail "Return did not close the box"

echo "12a and a click on Pokračuj: the box, closed by one click on its OK, and no exercise"
xdotool type 12a
at "${pokracuj[@]}"
xdotool click 1
expect_box "12a and a click on Pokračuj"
width=$(box_width)
[ "$width" = "$whole_number_width" ] || fail "12a showed another message than 5 (a box $width pixels wide, not $whole_number_width)"
click_ok
within 50 box_closed || { shot fail; fail "one click on OK did not close the box"; }
sleep 1
problem_on_show && fail "the dropped click on Pokračuj started an exercise"
box_closed || fail "the dropped click opened another box"

echo "50, Tab, Space start an exercise"
xdotool type 50
xdotool key Tab space
within 50 problem_on_show || { shot fail; fail "50, Tab, Space started no exercise"; }
box_closed || fail "50, Tab, Space showed a message"
shot asking
read -r x y _ height < <(layout_place Label4)
place_is "the problem" '#0000ff' "$x" "$y" - "$height"

echo "Up to 10 the results are 2 or 3: 0 is wrong, and 2 is right three times in four"
xdotool key shift+Tab shift+Tab
xdotool type 10
xdotool key Tab space
within 50 problem_on_show || fail "10, Tab, Space started no exercise"
xdotool type 0
xdotool key Tab space
within 50 shown '#ff0000' Label6 || { shot fail; fail "a wrong answer showed no Chyba"; }
shot wrong
window_shot wrong
# shellcheck disable=SC2046 # four numbers
place_is "Chyba" '#ff0000' $(layout_place Label6)
# An edit field keeps its frame, two pixels in the Windows style; inside it is the colour.
# shellcheck disable=SC2046 # four numbers
place_is "the right result" '#ff0000' $(inset 2 $(layout_place Edit3))
text_in "${score_area[@]}" || fail "no score line after judging"

right=
for _ in $(seq 40); do
  at "${ok_button[@]}"
  xdotool click 1                       # "Další příklad"
  sleep 0.3
  xdotool type 2
  xdotool key Tab space
  if within 30 shown '#00ff00' Label5; then
    right=yes
    break
  fi
  within 30 shown '#ff0000' Label6 || fail "an answer showed no verdict"
done
[ -n "$right" ] || fail "2 was never judged right in 40 problems up to 10"
shot right
# shellcheck disable=SC2046 # four numbers
place_is "Správně" '#00ff00' $(layout_place Label5)

echo "Esc ends the program with exit code 0"
escape_ends_program || fail "$ending_fault"
echo "PASS"
