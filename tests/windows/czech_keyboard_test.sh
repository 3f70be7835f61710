#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: 2026 Vartik developers
# vartik.exe on a Czech Windows, typed at as a Czech pupil types: the X server on the Czech
# layout (whose top row gives ě š č ř ž ý á í é, and digits only with Shift) and Wine in a
# Czech locale, so that its prefix is Czech (cs-CZ, the Czech keyboard layout 0405). Checks
# that digits with Shift on the top row and on the keypad with Num Lock reach the fields, that
# ě and š reach them too (the answer field shows ě and "OK" keeps asking; the entry answers
# with its message), and that the window and its message box are drawn exactly as on an
# English Windows, their Czech texts whole. With VARTIK_TEST_SHOTS set to a folder, the
# screens are kept there.
#
#   czech_keyboard_test.sh VARTIK_EXE
#
# Without the Czech locale on the system, Wine falls back to the C locale, takes the prefix
# for English with the US layout, and drops every letter outside ASCII, ě and š included, in
# any program (Wine's own Notepad as well); the test therefore makes the locale for itself
# (localedef, into its own folder) where the system has none.
#
# Exits 1 when a check fails, 77 (skipped) when a tool is missing.
set -euo pipefail

exe=$(realpath "${1:?path of vartik.exe}")
# shellcheck source=tests/windows/wine_prefix.sh
source "$(dirname "${BASH_SOURCE[0]}")/wine_prefix.sh"
vartik_wine_test xwininfo import compare convert setxkbmap localedef
shots=${VARTIK_TEST_SHOTS:-}
# xdotool reads the text it types in its own locale; C.UTF-8 is always there.
typing() {
  LC_ALL=C.UTF-8 xdotool type --delay 50 "$1"
}

# Keycodes of the numeric keypad's keys (evdev), whatever the layout: 2 and 7.
keypad_2=88
keypad_7=79

shot() {
  [ -z "$shots" ] || cp "$work/screen.png" "$shots/wine-cs-$1.png"
}

# client_shot FILE: the window's client area as the screen shows it, the entry field blacked
# out: its caret blinks.
client_shot() {
  sleep 0.5
  import -window "$window" "png:$work/client.png"
  local x y width height
  # shellcheck disable=SC2046 # four numbers
  read -r x y width height < <(inset -2 $(layout_place Edit1))
  convert "$work/client.png" -fill black \
    -draw "rectangle $x,$y $((x + width - 1)),$((y + height - 1))" "png:$1"
}

right_on_show() { shown '#00ff00' Label5; }
wrong_on_show() { shown '#ff0000' Label6; }
# The answer's navy text inside the answer field's frame.
# shellcheck disable=SC2046 # four numbers
answer_has_text() { painted '#000080' 40 $(inset 2 $(layout_place Edit2)); }
# "Další příklad", in the place of "OK".
read -r -a next_button < <(layout_middle Button4)

# run_program: starts vartik.exe and waits until its window has the focus.
run_program() {
  WINEDEBUG=-all wine "$exe" >"$work/program.log" 2>&1 &
  program_pid=$!
  within 600 program_window || fail "no window titled Vartik appeared: $(cat "$work/program.log")"
  within 100 has_focus "$window" || fail "the window did not take the keyboard focus"
}

end_program() {
  xdotool key Escape
  within 100 program_ended || fail "Esc did not end the program"
  wait "$program_pid" || fail "the program ended with an error"
  program_pid=
}

# window_and_box PREFIX: the window at start, and the box that 5 and Tab open, as files
# PREFIX-window.png and PREFIX-box.png.
window_and_box() {
  client_shot "$1-window.png"
  typing 5
  xdotool key Tab
  within 100 box_open || fail "5 and Tab showed no message box"
  sleep 0.5
  import -window "$(box)" "png:$1-box.png"
  xdotool key Return
  within 50 box_closed || fail "Return did not close the box"
  # Keys typed next go to the window only once it has the focus back; under load that can
  # come after the box is gone.
  within 100 has_focus "$window" || fail "the window did not take the focus back from the box"
}

start_display 1280x1024x24
setxkbmap cz || fail "the X server took no Czech layout"
openbox >"$work/openbox.log" 2>&1 &
helper_pids+=($!)

echo "On an English Windows first, for the reference pictures"
export LANG=C.UTF-8
vartik_wine_prefix_new "$work/wine-en"
run_program
window_and_box "$work/en"
end_program
vartik_wine_prefix_end

echo "A Czech Windows: Wine in the Czech locale"
# locale complains on its standard error when the system lacks the locale.
if [ -n "$(LANG=cs_CZ.UTF-8 LC_ALL='' locale 2>&1 >/dev/null)" ]; then
  mkdir -p "$work/locale"
  localedef -i cs_CZ -f UTF-8 "$work/locale/cs_CZ.UTF-8" >"$work/localedef.log" 2>&1 ||
    { echo "skipped: no Czech locale, and localedef could not make one: $(cat "$work/localedef.log")"; exit 77; }
  export LOCPATH="$work/locale"
fi
export LANG=cs_CZ.UTF-8
vartik_wine_prefix_new "$work/wine"
locale_name=$(wine reg query 'HKCU\Control Panel\International' /v LocaleName 2>/dev/null |
  tr -d '\r' | awk '/LocaleName/ { print $NF }')
layout=$(wine reg query 'HKCU\Keyboard Layout\Preload' /v 1 2>/dev/null | tr -d '\r' |
  awk '/REG_SZ/ { print $NF }')
[ "$locale_name" = cs-CZ ] || fail "the prefix's locale is $locale_name, not cs-CZ"
[ "$layout" = 00000405 ] || fail "the prefix's keyboard layout is $layout, not the Czech 00000405"
echo "  locale $locale_name, keyboard layout $layout"

run_program
echo "The window and its message box as on an English Windows, pixel for pixel"
window_and_box "$work/cs"
for part in window box; do
  differing=$(compare -metric AE "$work/en-$part.png" "$work/cs-$part.png" null: 2>&1 || true)
  [ "$differing" = 0 ] || {
    [ -z "$shots" ] || cp "$work/en-$part.png" "$work/cs-$part.png" "$shots/"
    fail "the $part differs from the English Windows' in $differing pixels"
  }
done

echo "ě and š typed into the entry get its message"
for letter in ě š; do
  typing "$letter"
  xdotool key Tab
  within 100 box_open || fail "$letter and Tab in the entry showed no message box"
  xdotool key Return
  within 50 box_closed || fail "Return did not close the box"
done

echo "10 with Shift on the top row, Tab, Space start an exercise"
typing 10
xdotool key Tab space
within 100 problem_on_show || { shot fail; fail "10, Tab, Space started no exercise"; }
box_closed || fail "10, Tab, Space showed a message"
import -window root "png:$work/screen.png"
shot asking

echo "ě typed into the answer field is there, and OK keeps asking"
typing ě
within 30 answer_has_text || { shot fail; fail "ě typed into the answer field does not show"; }
shot answer-e-caron
xdotool key Tab space
sleep 1
box_closed || fail "ě and OK showed a message"
if right_on_show || wrong_on_show; then fail "ě was judged as an answer"; fi
problem_on_show || fail "ě and OK ended the asking"

echo "The keypad with Num Lock: 2 until it is right (results up to 10 are 2 or 3)"
xdotool key Num_Lock
right=
for _ in $(seq 40); do
  # The answer field has the focus back, its text selected: the digit replaces it.
  xdotool key "$keypad_2"
  xdotool key Tab space
  if within 30 right_on_show; then
    right=yes
    break
  fi
  within 30 wrong_on_show || { shot fail; fail "the keypad's 2 and OK showed no verdict"; }
  at "${next_button[@]}"
  xdotool click 1
  within 30 problem_on_show || fail "Další příklad dealt no problem"
  ! answer_has_text || fail "the answer field kept its text for the next problem"
done
[ -n "$right" ] || fail "the keypad's 2 was never judged right in 40 problems up to 10"
import -window root "png:$work/screen.png"
shot right

echo "And the keypad's 7 reaches the answer field"
at "${next_button[@]}"
xdotool click 1
within 30 problem_on_show || fail "Další příklad dealt no problem"
xdotool key "$keypad_7"
within 30 answer_has_text || { shot fail; fail "the keypad's 7 does not show in the answer field"; }
end_program
echo "PASS"
