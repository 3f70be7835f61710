#!/usr/bin/env bash
# Runs the built program on a virtual X display of its own under each window manager named
# (none, openbox, xfwm4), each inside a session bus of the test's own, and meets it as a user
# does: real keys, real mouse clicks, message boxes closed with Return or a click on "OK".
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

# shellcheck source=tests/ui/x_session.sh
source "$(dirname "${BASH_SOURCE[0]}")/x_session.sh"
require_tools Xvfb xdotool xwininfo xprop import compare dbus-daemon
for wm in "$@"; do
  case "$wm" in
    none) ;;
    openbox | xfwm4) require_tools "$wm" ;;
    *) fail "unknown window manager $wm (none, openbox or xfwm4)" ;;
  esac
done

# Places in the window, in its client area's pixels.
pokracuj=(474 152)             # the middle of "Pokračuj"
problem_area=390x75+40+240     # where the problem shows, white on blue
blank_spot=(770 200)           # no control there
# "OK" of a message box: the style puts it in the box's bottom right corner, 80 × 24 pixels,
# with margins of 11.
ok_from_corner=(51 23)

wm_pid=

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

problem_on_show() {
  local left top _ width height x y
  read -r left top _ < <(client_geometry "$window")
  import -window root "png:$work/screen.png"
  width=${problem_area%%x*}
  height=${problem_area#*x}
  height=${height%%+*}
  IFS=+ read -r _ x y <<<"$problem_area"
  [ "$(pixels "$work/screen.png" '#0000ff' "${width}x${height}+$((left + x))+$((top + y))")" \
    -gt 2000 ]
}

# click_ok: clicks the open box's "OK" with the mouse.
click_ok() {
  local left top width height
  read -r left top width height < <(client_geometry "$(box)")
  pointer_to $((left + width - ok_from_corner[0])) $((top + height - ok_from_corner[1]))
  xdotool click 1
}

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

# check_box_focus CLOSE: a message box takes the focus and, closed with CLOSE (Return or a
# click on "OK"), gives it back to the entry.
check_box_focus() {
  focus_window
  xdotool type 5
  xdotool key Tab
  within 50 box_open || fault "5 and Tab showed no message"
  local box_window
  box_window=$(box)
  within 50 has_focus "$box_window" || fault "the message box did not take the keyboard focus"
  if [ "$1" = Return ]; then
    xdotool key Return
    within 50 box_closed || fault "Return did not close the box"
  else
    close_with_one_click "the box"
  fi
  within 50 has_focus "$window" || fault "closing the box did not give the focus back to the window"
  start_exercise_from_keys "after the box closed"
}

check_client_area() {
  local left top width height
  read -r left top width height < <(client_geometry "$window")
  if [ "$width" -ne 800 ] || [ "$height" -ne 553 ]; then
    fault "the client area is $width × $height, not 800 × 553"
  fi
  if [ "$wm" = none ]; then
    if [ "$left" -ne -4 ] || [ "$top" -ne -4 ]; then
      fault "the window is at $left, $top, not -4, -4"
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
  local outer_width outer_height
  read -r _ _ outer_width outer_height < <(client_geometry "$outer")
  if [ "$outer_width" -ne $((800 + frame_left + frame_right)) ] ||
    [ "$outer_height" -ne $((553 + frame_top + frame_bottom)) ]; then
    fault "the frame is $outer_width × $outer_height with extents $extents: it does not lie" \
      "outside the 800 × 553 client area"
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
# manager), what it checks.
checks=(
  "start_focus|wm|the window takes the focus at start"
  "box_return|any|a message box takes the focus, Return closes it, the focus returns"
  "box_click|any|a message box takes the focus, one click on OK closes it, the focus returns"
  "client_area|any|the client area is 800 × 553, any frame outside it"
  "dropped_click|any|a dropped click drops nothing after it; boxes close on one click"
  "right_press|any|a right press on Pokračuj keeps the focus, shows no message"
  "middle_press|any|a middle press on Pokračuj keeps the focus, shows no message"
  "pointer_root|none|focus at PointerRoot: 50, Tab, Space start an exercise"
)
declare -A results

run_check() {
  local name=$1 title=$2 result=pass started=$SECONDS
  launch_program --
  case "$name" in
    box_return) (check_box_focus Return) || result=FAIL ;;
    box_click) (check_box_focus click) || result=FAIL ;;
    right_press) (check_other_press 3) || result=FAIL ;;
    middle_press) (check_other_press 2) || result=FAIL ;;
    *) ("check_$name") || result=FAIL ;;
  esac
  if [ "$result" = FAIL ] && [ -n "${VARTIK_TEST_SHOTS:-}" ]; then
    mkdir -p "$VARTIK_TEST_SHOTS"
    import -window root "png:$VARTIK_TEST_SHOTS/$wm-$name.png"
  fi
  stop_program
  results[$wm|$name]=$result
  echo "$wm: $title: $result ($((SECONDS - started)) s)"
}

# wm_settled: the window manager has announced itself on the root window and, its start-up
# done, holds the focus on its own window; a window mapped earlier may be left without it.
wm_settled() {
  local check
  check=$(xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null) && [[ "$check" == *"window id # "* ]] &&
    [ "$(xdotool getwindowfocus -f 2>/dev/null)" = "$((${check##* }))" ]
}

# start_window_manager: starts the one named in wm inside the session bus and waits until it
# has settled.
start_window_manager() {
  case "$wm" in
    none) return 0 ;;
    openbox) env "$marker" openbox --sm-disable >"$work/wm.log" 2>&1 & ;;
    xfwm4) env "$marker" xfwm4 --compositor=off --sm-client-disable >"$work/wm.log" 2>&1 & ;;
  esac
  wm_pid=$!
  helper_pids+=("$wm_pid")
  within 100 wm_settled || fail "$wm did not start: $(cat "$work/wm.log")"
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
    IFS='|' read -r name needs title <<<"$check"
    if { [ "$needs" = wm ] && [ "$wm" = none ]; } ||
      { [ "$needs" = none ] && [ "$wm" != none ]; }; then
      results[$wm|$name]=-
      continue
    fi
    run_check "$name" "$title"
  done
  end_session
done

echo
printf '%-8s ' "$@"
echo check
failed=0
for check in "${checks[@]}"; do
  IFS='|' read -r name _ title <<<"$check"
  for wm in "$@"; do
    printf '%-8s ' "${results[$wm|$name]}"
    [ "${results[$wm|$name]}" != FAIL ] || failed=1
  done
  echo "$title"
done
exit "$failed"
