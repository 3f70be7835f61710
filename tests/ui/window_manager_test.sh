#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: 2026 Vartik developers
# Runs the built program on a virtual X display of its own under each window manager named
# (none, openbox, xfwm4, mutter, kwin_x11), each inside a session bus of the test's own, and
# meets it as a user does: real keys, real mouse clicks, message boxes closed with Return, Esc
# or a click on "OK". Around the boxes a screen reader listens, and the test asks it too.
#
#   window_manager_test.sh PROGRAM WINDOW_MANAGER...
#
# Every check starts the program afresh; a failing check says which rule it broke, and the
# checks go on; with VARTIK_TEST_SHOTS set to a folder, a screenshot of each failure is kept
# there. At the end a table shows each check under each window manager. Exits 1 if any check
# failed, 77 (skipped) when a tool or a window manager named is missing.
#
# The checks are called by name, through run_check.
# shellcheck disable=SC2317
set -euo pipefail

program=$(realpath "${1:?path of the built program}")
shift
[ $# -gt 0 ] || set -- none

here=$(dirname "$(realpath "${BASH_SOURCE[0]}")")
# shellcheck source=tests/support/x_session.sh
source "$here/../support/x_session.sh"
require_tools Xvfb xdotool xwininfo xprop import compare dbus-daemon dbus-send
for wm in "$@"; do
  case "$wm" in
    none) ;;
    openbox | xfwm4 | mutter | kwin_x11) require_tools "$wm" ;;
    *) fail "unknown window manager $wm (none, openbox, xfwm4, mutter or kwin_x11)" ;;
  esac
done
# What the screen reader's view is read with: the system's Python and its accessibility client
# (Debian: python3-gi gir1.2-atspi-2.0; the bus is at-spi2-core's).
reader_python=/usr/bin/python3
if ! "$reader_python" -c 'import gi; gi.require_version("Atspi", "2.0")' 2>/dev/null ||
  ! [ -x /usr/libexec/at-spi-bus-launcher ]; then
  echo "skipped: no accessibility client or bus (scripts/test.sh installs them)"
  exit 77
fi

# Places in the window, in its client area's pixels.
# The form's own place: where the window starts without a frame, and the client area's size.
read -r form_x form_y client_width client_height < <(layout_place Form1)
read -r -a pokracuj < <(layout_middle Button1)
blank_spot=(770 200)           # no control there
lower_left=(100 450)           # empty, and left of where a box shows
# The left edge of the entry, inside its rounded corners (3 pixels high each): the style draws
# it in this colour only while the entry has the focus in the active window.
read -r entry_x entry_y _ entry_height < <(layout_place Edit1)
entry_edge=("$entry_x" $((entry_y + 3)) 1 $((entry_height - 6)))
entry_focus_colour='#26709e'
entry_name='Zadej, největšího dělence:'
# "OK" of a message box: the style puts it in the box's bottom right corner, 80 × 24 pixels,
# with margins of 11.
ok_from_corner=(51 23)

wm_pid=

# fault MESSAGE: ends the check in hand with the rule it found broken.
fault() {
  echo "FAIL [$wm] $title: $*"
  exit 1
}

# close_with_one_click WHAT: clicks "OK" of the open box once; it must close.
close_with_one_click() {
  click_ok
  within 20 box_closed && return 0
  click_ok
  within 20 box_closed && fault "$1 stayed open after one click on OK; a second click closed it"
  fault "$1 did not close on two clicks where OK should be (did the click miss the button?)"
}

# screen_reader on|off: whether a screen reader listens on the session bus from now on; the
# program asks at its start, as Qt does.
screen_reader() {
  local enabled=false
  [ "$1" = off ] || enabled=true
  dbus-send --session --print-reply=literal --dest=org.a11y.Bus /org/a11y/bus \
    org.freedesktop.DBus.Properties.Set string:org.a11y.Status string:IsEnabled \
    "variant:boolean:$enabled" >/dev/null || fail "the accessibility bus did not answer"
}

# reader_sees VIEW: the screen reader's view of the window and the entry is VIEW (see
# screen_reader_view.py); the last view read is kept in reader_view.
reader_sees() {
  reader_view=$("$reader_python" "$here/screen_reader_view.py" "$program_pid" Vartik \
    "$entry_name" 2>&1)
  [ "$reader_view" = "$1" ]
}

# entry_drawn_focused: the entry as the program drew it last shows its focus frame. Read from
# the window itself, not the screen: mutter composites, and the screen shows the window as
# mutter last drew it, which under load can lag behind for seconds. The image holds only the
# part of the window on the screen (without a window manager it starts at -4, -4; openbox may
# put it at -3).
entry_drawn_focused() {
  local left top _ x y width height
  read -r left top _ < <(client_geometry "$window")
  import -window "$window" "png:$work/window.png"
  read -r x y width height <<<"${entry_edge[*]}"
  [ "$(pixels "$work/window.png" "$entry_focus_colour" "$((x + (left < 0 ? left : 0)))" \
    "$((y + (top < 0 ? top : 0)))" "$width" "$height")" -ge $((height - 4)) ]
}

# in_charge_again TEXT: after a box has closed, the window is in use again, by the X server's
# count and by the toolkit's: it has the input focus, the entry holding TEXT is drawn focused
# and a screen reader sees the window active and the entry focused with TEXT all selected.
in_charge_again() {
  within 50 has_focus "$window" || fault "closing the box did not give the focus back to the window"
  within 50 entry_drawn_focused ||
    fault "the entry is drawn without its focus frame: the toolkit counts the window inactive"
  [ -n "$reader_listening" ] || return 0
  local expected="window=active field=focused text=\"$1\" selected=0-${#1}"
  within 50 reader_sees "$expected" ||
    fault "a screen reader sees \"$reader_view\", not \"$expected\""
}

# focus_window: the keyboard focus in the window. A window manager gives it by itself (which
# has a check of its own); without one, xdotool gives it, as the other tests do.
focus_window() {
  if [ "$wm" = none ] || ! within 50 has_focus "$window"; then
    xdotool windowfocus --sync "$window"
  fi
}

# 50, Tab, Space from the entry: must start an exercise with no message.
start_exercise_from_keys() {
  xdotool type 50
  xdotool key Tab space
  within 50 problem_on_show || fault "$1: 50, Tab, Space started no exercise"
  box_closed || fault "$1: 50, Tab, Space showed a message"
}

check_start_focus() {
  within 50 has_focus "$window" ||
    fault "the window did not take the keyboard focus (it is on $(xdotool getwindowfocus -f 2>&1))"
  start_exercise_from_keys "with the focus the window took"
}

# close_box HOW: closes the open box with Return, Escape or a click on "OK".
close_box() {
  case "$1" in
    click) close_with_one_click "the box" ;;
    *)
      xdotool key "$1"
      within 50 box_closed || fault "$1 did not close the box"
      ;;
  esac
}

# check_box_focus CLOSE: a message box takes the focus and, closed with CLOSE (Return, Escape
# or a click on "OK"), gives it back to the entry, the window in use again.
check_box_focus() {
  focus_window
  xdotool type 5
  xdotool key Tab
  within 50 box_open || fault "5 and Tab showed no message"
  local box_window
  box_window=$(box)
  within 50 has_focus "$box_window" || fault "the message box did not take the keyboard focus"
  close_box "$1"
  in_charge_again 5
  # Esc in the box is its own: it must not also end the program.
  program_ended && fault "the program ended"
  start_exercise_from_keys "after the box closed"
}

# check_click_behind: a click on the window behind an open box leaves the box open and in
# charge: a digit typed next goes to the box, not to the entry (the screen reader's view shows
# the entry's text); Return closes the box, and the window is in use again.
check_click_behind() {
  focus_window
  xdotool type 5
  xdotool key Tab
  within 50 box_open || fault "5 and Tab showed no message"
  within 50 has_focus "$(box)" || fault "the message box did not take the keyboard focus"
  at "${lower_left[@]}"
  xdotool click 1
  xdotool type 7
  box_open || fault "a click on the window behind the box closed the box"
  xdotool key Return
  within 50 box_closed || fault "after a click on the window behind it, Return did not close the box"
  in_charge_again 5
  start_exercise_from_keys "after the box closed"
}

# check_double_click: with 12a in the entry, a double click on "Pokračuj": the first press
# opens the box (the entry's check), the second lands on the window the box blocks.
check_double_click() {
  focus_window
  xdotool type 12a
  at "${pokracuj[@]}"
  xdotool click --repeat 2 --delay 80 1
  within 50 box_open || fault "a double click on Pokračuj with 12a in the entry showed no message"
  [ "$(windows_titled vartik | wc -l)" -eq 1 ] || fault "the double click opened two boxes"
  xdotool key Return
  within 50 box_closed || fault "Return did not close the box"
  in_charge_again 12a
  start_exercise_from_keys "after the box closed"
}

check_client_area() {
  local left top width height
  read -r left top width height < <(client_geometry "$window")
  if [ "$width" -ne "$client_width" ] || [ "$height" -ne "$client_height" ]; then
    fault "the client area is $width × $height, not $client_width × $client_height"
  fi
  if [ "$wm" = none ]; then
    if [ "$left" -ne "$form_x" ] || [ "$top" -ne "$form_y" ]; then
      fault "the window is at $left, $top, not $form_x, $form_y"
    fi
    return 0
  fi
  local extents frame_left frame_right frame_top frame_bottom
  extents=$(xprop -id "$window" _NET_FRAME_EXTENTS)
  [[ "$extents" == *=* ]] || fault "the window manager set no _NET_FRAME_EXTENTS"
  IFS=', ' read -r frame_left frame_right frame_top frame_bottom <<<"${extents#*= }"
  [ "$frame_top" -gt 0 ] || fault "no title bar above the client area ($extents)"
  # The window the manager put around the client area: its ancestor that is a child of the root.
  local outer=$window tree parent
  while tree=$(xwininfo -id "$outer" -tree) &&
    parent=$(awk '/Parent window id/ { print $4 }' <<<"$tree") &&
    [ "$parent" != "$(awk '/Root window id/ { print $4 }' <<<"$tree")" ]; do
    outer=$parent
  done
  # mutter's frame also holds borders that show nothing (where it can be resized): around the
  # client area there is at least the frame it announces, on every side.
  local outer_left outer_top outer_width outer_height
  read -r outer_left outer_top outer_width outer_height < <(client_geometry "$outer")
  if [ $((left - outer_left)) -lt "$frame_left" ] || [ $((top - outer_top)) -lt "$frame_top" ] ||
    [ $((outer_left + outer_width - left - client_width)) -lt "$frame_right" ] ||
    [ $((outer_top + outer_height - top - client_height)) -lt "$frame_bottom" ]; then
    fault "the frame is $outer_width × $outer_height at $outer_left, $outer_top, the client area" \
      "at $left, $top, with extents $extents: it does not lie outside the $client_width × $client_height client area"
  fi
}

# The rules of a dropped click: a click on "Pokračuj" that the entry check answers with a
# message does nothing else, and drops nothing after it.
check_dropped_click() {
  focus_window
  xdotool type 5
  at "${pokracuj[@]}"
  xdotool click 1
  within 50 box_open || fault "a click on Pokračuj with 5 in the entry showed no message"
  close_with_one_click "the box that dropped the click"
  within 50 has_focus "$window" || fault "closing the box did not give the focus back to the window"
  xdotool key Tab
  within 50 box_open || fault "Tab with 5 in the entry (after a dropped click) showed no message"
  ! problem_on_show || fault "the dropped click started an exercise"
  close_with_one_click "a box opened from the keyboard after a dropped click"
  within 50 has_focus "$window" || fault "closing the box did not give the focus back to the window"
  xdotool type 50
  at "${pokracuj[@]}"
  xdotool click 1
  within 50 problem_on_show ||
    fault "50 and a click on Pokračuj after a dropped click started no exercise"
  box_closed || fault "50 and a click on Pokračuj showed a message"
}

# check_other_press BUTTON: a press of another mouse button on "Pokračuj" cannot click it, so
# it leaves the focus in the entry: the 0 typed next makes 50 there.
check_other_press() {
  focus_window
  xdotool type 5
  at "${pokracuj[@]}"
  xdotool click "$1"
  xdotool type 0
  xdotool key Tab space
  within 50 problem_on_show && box_closed && return 0
  # Had the press moved the focus, its message took the keys that followed; another press
  # shows whether it opens one.
  if box_open; then
    xdotool key Return
    within 50 box_closed || fault "Return did not close a message box"
  fi
  at "${pokracuj[@]}"
  xdotool click "$1"
  within 20 box_open &&
    fault "a press of mouse button $1 on Pokračuj with 5 in the entry showed a message"
  fault "a press of mouse button $1 on Pokračuj, then 0, Tab, Space started no exercise"
}

# With no window manager and the focus at PointerRoot, the keys go to the window under the
# pointer, which the toolkit counts inactive. Leaving the entry must still run its check.
check_pointer_root() {
  xdotool windowfocus 1
  at "${blank_spot[@]}"
  xdotool type 50
  xdotool key Tab space
  within 50 problem_on_show && box_closed && return 0
  box_open && fault "with the focus at PointerRoot and the pointer on the window, 50, Tab, Space" \
    "showed a message: the focus left the entry without its check"
  fault "with the focus at PointerRoot and the pointer on the window, 50, Tab, Space started no" \
    "exercise"
}

# The checks: name, the window managers it runs under (any; wm: a real one; none: no window
# manager), whether a screen reader listens (reader) or not (-), what it checks. "In use again"
# after a box: the input focus on the window, the entry drawn focused (the toolkit counts the
# window active), and with a screen reader, its view: the window active, the entry focused with
# its text all selected; then typing reaches the entry.
checks=(
  "start_focus|wm|-|the window takes the focus at start"
  "box_return|any|-|a message box takes the focus, Return closes it, the window is in use again"
  "box_escape|any|-|a message box takes the focus, Esc closes it, the window is in use again"
  "box_click|any|-|a message box takes the focus, one click on OK closes it, in use again"
  "box_return_reader|any|reader|the same with a screen reader listening: Return"
  "box_escape_reader|any|reader|the same with a screen reader listening: Esc"
  "box_click_reader|any|reader|the same with a screen reader listening: a click on OK"
  "click_behind|any|reader|a click on the window behind a box leaves it open; Return: in use again"
  "double_click|any|reader|a double click on Pokračuj with 12a: one box; Return: in use again"
  "client_area|any|-|the client area is $client_width × $client_height, any frame outside it"
  "dropped_click|any|-|a dropped click drops nothing after it; boxes close on one click"
  "right_press|any|-|a right press on Pokračuj keeps the focus, shows no message"
  "middle_press|any|-|a middle press on Pokračuj keeps the focus, shows no message"
  "pointer_root|none|-|focus at PointerRoot: 50, Tab, Space start an exercise"
)
declare -A results
reader_listening=

run_check() {
  local name=$1 reader=$2 title=$3 result=pass started=$SECONDS
  if [ "$reader" = reader ]; then
    screen_reader on
    reader_listening=1
  fi
  launch_program --
  case "$name" in
    box_return | box_return_reader) (check_box_focus Return) || result=FAIL ;;
    box_escape | box_escape_reader) (check_box_focus Escape) || result=FAIL ;;
    box_click | box_click_reader) (check_box_focus click) || result=FAIL ;;
    right_press) (check_other_press 3) || result=FAIL ;;
    middle_press) (check_other_press 2) || result=FAIL ;;
    *) ("check_$name") || result=FAIL ;;
  esac
  if [ "$result" = FAIL ] && [ -n "${VARTIK_TEST_SHOTS:-}" ]; then
    mkdir -p "$VARTIK_TEST_SHOTS"
    import -window root "png:$VARTIK_TEST_SHOTS/$wm-$name.png"
  fi
  stop_program
  if [ -n "$reader_listening" ]; then
    screen_reader off
    reader_listening=
  fi
  results[$wm|$name]=$result
  echo "$wm: $title: $result ($((SECONDS - started)) s)"
}

# wm_settled: the window manager has announced itself on the root window and, its start-up
# done, holds the focus on the window it announced there (xfwm4 focuses another window of its
# own first, and could take the focus back from a window mapped meanwhile); mutter and kwin_x11
# hold it on another window of theirs instead, one of the same X client: the X server gives a
# client's windows ids that share the bits above the lowest 21, with the 256 clients Xvfb allows
# by default.
wm_settled() {
  local check focus
  check=$(xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null) && [[ "$check" == *"window id # "* ]] &&
    focus=$(xdotool getwindowfocus -f 2>/dev/null) || return 1
  check=$((${check##* }))
  case "$wm" in
    mutter | kwin_x11) [ "$focus" -gt 1 ] && [ $((focus >> 21)) -eq $((check >> 21)) ] ;;
    *) [ "$focus" = "$check" ] ;;
  esac
}

# start_window_manager: starts the one named in wm inside the session bus and waits until it
# has settled.
start_window_manager() {
  case "$wm" in
    none) return 0 ;;
    openbox) env "$marker" openbox --sm-disable >"$work/wm.log" 2>&1 & ;;
    xfwm4) env "$marker" xfwm4 --compositor=off --sm-client-disable >"$work/wm.log" 2>&1 & ;;
    # GNOME's and KDE Plasma's, as their X11 sessions run them.
    mutter) env "$marker" mutter --x11 --replace --sm-disable >"$work/wm.log" 2>&1 & ;;
    kwin_x11) env "$marker" kwin_x11 --replace >"$work/wm.log" 2>&1 & ;;
  esac
  wm_pid=$!
  helper_pids+=("$wm_pid")
  within 100 wm_settled || fail "$wm did not start: $(cat "$work/wm.log")"
  # xfwm4 focuses a new window with the time of the last event it has seen. Just after its start
  # that can be older than its own focus change, and the X server ignores such a request, so
  # the first window mapped can stay unfocused. On a desktop, the user's first move mends it; here
  # a property set on the root does (its event reaches the manager before the program's window).
  xprop -root -f _VARTIK_TEST_SETTLED 8s -set _VARTIK_TEST_SETTLED 1
}

# end_session: the window manager, the bus and the display go, and whatever they started.
end_session() {
  if [ -n "$wm_pid" ]; then
    stop_processes "$wm_pid"
    wait "$wm_pid" || true
  fi
  wm_pid=
  helper_pids=()
  stop_session_bus
  # shellcheck disable=SC2046 # process ids, one word each
  stop_processes $(marked_processes)
  stop_processes "$xvfb_pid"
  wait "$xvfb_pid" || true
  xvfb_pid=
}

# What the session starts keeps to the test's folders and to the test's bus, and nothing of the
# desktop the test is run from changes the program's look (the place of "OK" above all).
unset XDG_CONFIG_HOME XDG_DATA_HOME XDG_CACHE_HOME XDG_STATE_HOME SESSION_MANAGER \
  AT_SPI_BUS_ADDRESS XDG_CURRENT_DESKTOP DESKTOP_SESSION QT_QPA_PLATFORMTHEME \
  QT_STYLE_OVERRIDE QT_SCALE_FACTOR QT_SCREEN_SCALE_FACTORS QT_FONT_DPI
mkdir -p "$work/home" "$work/runtime"
chmod 0700 "$work/runtime"
export HOME="$work/home" XDG_RUNTIME_DIR="$work/runtime"

for wm in "$@"; do
  start_display 1024x768x24
  start_session_bus "$work/session-bus"
  export DBUS_SESSION_BUS_ADDRESS=$bus_address
  start_window_manager
  for check in "${checks[@]}"; do
    IFS='|' read -r name needs reader title <<<"$check"
    if { [ "$needs" = wm ] && [ "$wm" = none ]; } ||
      { [ "$needs" = none ] && [ "$wm" != none ]; }; then
      results[$wm|$name]=-
      continue
    fi
    run_check "$name" "$reader" "$title"
  done
  end_session
done

echo
printf '%-8s ' "$@"
echo check
failed=0
for check in "${checks[@]}"; do
  IFS='|' read -r name _ _ title <<<"$check"
  for wm in "$@"; do
    printf '%-8s ' "${results[$wm|$name]}"
    [ "${results[$wm|$name]}" != FAIL ] || failed=1
  done
  echo "$title"
done
exit "$failed"
