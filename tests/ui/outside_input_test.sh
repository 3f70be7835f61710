#!/usr/bin/env bash
# Runs the built program on a virtual X display (Xvfb), types into it with xdotool and takes
# screenshots with ImageMagick, to show that nothing but the window steers it:
#
#   outside_input_test.sh toolkit-options PROGRAM
#       toolkit options on the command line (a style sheet painting everything magenta, another
#       style, right-to-left layout, a plug-in folder) leave the window pixel for pixel alike;
#   outside_input_test.sh keeps-nothing PROGRAM
#       a round of the drill with HOME, the XDG folders, TMPDIR and the working folder all
#       pointed at empty folders leaves every one of them empty.
#
# Exits 77 (skipped) when Xvfb, xdotool or ImageMagick is missing; scripts/test.sh installs them.
set -euo pipefail

mode=${1:?mode: toolkit-options or keeps-nothing}
program=$(realpath "${2:?path of the built program}")

for tool in Xvfb xdotool import compare; do
  if ! command -v "$tool" >/dev/null; then
    echo "skipped: $tool is missing (Debian packages xvfb, xdotool, imagemagick)"
    exit 77
  fi
done

work=$(mktemp -d)
xvfb_pid=
program_pid=
window=
cleanup() {
  local pid
  for pid in $program_pid $xvfb_pid; do
    kill "$pid" 2>/dev/null || true
  done
  rm -rf "$work"
}
trap cleanup EXIT

fail() {
  echo "FAIL: $*" >&2
  exit 1
}

# within TENTHS COMMAND...: runs COMMAND every tenth of a second until it succeeds, at most
# TENTHS times; fails if it never does.
within() {
  local tenths=$1 _
  shift
  for _ in $(seq "$tenths"); do
    "$@" && return 0
    sleep 0.1
  done
  return 1
}

program_ended() {
  ! kill -0 "$program_pid" 2>/dev/null
}

# A display of its own: Xvfb picks a free number and writes it once it accepts connections,
# so tests running side by side cannot take the same one. -noreset: without it the server
# resets when its last client (xdotool below) leaves, and a program connecting then is refused.
start_display() {
  Xvfb -displayfd 3 -screen 0 800x600x24 -nolisten tcp -noreset 3>"$work/display" \
    2>"$work/xvfb.log" &
  xvfb_pid=$!
  within 100 test -s "$work/display" || fail "Xvfb did not start: $(cat "$work/xvfb.log")"
  DISPLAY=":$(cat "$work/display")"
  export DISPLAY
  # The pointer stays below the window, so that no control is drawn hovered.
  xdotool mousemove 799 599
}

# start_program [env assignments...] -- [program arguments...]: starts the program on the
# display and gives its window the keyboard focus (there is no window manager to do it).
start_program() {
  local assignments=()
  while [ "$1" != -- ]; do
    assignments+=("$1")
    shift
  done
  shift
  env QT_QPA_PLATFORM=xcb "${assignments[@]}" "$program" "$@" >"$work/program.log" 2>&1 &
  program_pid=$!
  within 300 program_window || fail "no window appeared: $(cat "$work/program.log")"
  xdotool windowfocus --sync "$window"
  sleep 0.5
}

# program_window: sets window to the program's window once it is on show.
program_window() {
  program_ended && fail "the program ended early on $DISPLAY: $(cat "$work/program.log")"
  window=$(xdotool search --onlyvisible --name '^Vartik$' | head -n 1)
  [ -n "$window" ]
}

# stop_program: ends the program when the test is done with it.
stop_program() {
  kill "$program_pid"
  wait "$program_pid" || true
  program_pid=
}

# screenshot FILE: the whole screen, once the last keys have been drawn.
screenshot() {
  sleep 0.5
  import -window root "png:$1"
}

# pixels FILE COLOUR: how many pixels of the screenshot have exactly that colour.
pixels() {
  local differing
  differing=$(compare -metric AE -size 800x600 "$1" "xc:$2" null: 2>&1 || true)
  echo $((800 * 600 - differing))
}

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

keeps_nothing() {
  local scratch="$work/scratch" folder
  local folders=(home config data cache state runtime tmp cwd)
  for folder in "${folders[@]}"; do
    mkdir -p "$scratch/$folder"
  done
  chmod 0700 "$scratch/runtime"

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
    fail "no verdict on show after the round ($right green, $wrong red pixels)"

  xdotool key Escape
  local status=0
  within 100 program_ended || fail "Esc did not close the window"
  wait "$program_pid" || status=$?
  program_pid=
  [ "$status" -eq 0 ] || fail "the program ended with status $status: $(cat "$work/program.log")"

  local left
  left=$(find "$scratch" -mindepth 2)
  [ -z "$left" ] || fail "the program left files behind:"$'\n'"$left"
  echo "a round of the drill left ${folders[*]} empty"
}

start_display
case "$mode" in
  toolkit-options) toolkit_options ;;
  keeps-nothing) keeps_nothing ;;
  *) fail "unknown mode $mode" ;;
esac
