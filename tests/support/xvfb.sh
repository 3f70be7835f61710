# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: 2026 Vartik developers
# The one way the tests, the benches and the Windows build start a virtual X display.
# shellcheck shell=bash

# vartik_xvfb_start SCREEN FOLDER [XVFB ARGUMENT...]: an X server of its own, one screen of
# SCREEN (e.g. 1280x1024x24), its log in FOLDER; sets vartik_xvfb_pid and exports DISPLAY.
# Xvfb picks a free number and tells it once it accepts connections, so displays started side
# by side cannot clash. -noreset: without it the server resets when its last client leaves, and
# a program connecting then is refused. Returns 1, with the server's log, when it did not start.
vartik_xvfb_start() {
  local screen=$1 folder=$2
  shift 2
  : >"$folder/display"
  Xvfb -displayfd 3 -screen 0 "$screen" -nolisten tcp -noreset "$@" 3>"$folder/display" \
    2>"$folder/xvfb.log" &
  vartik_xvfb_pid=$!
  local _
  for _ in $(seq 100); do
    [ -s "$folder/display" ] && break
    sleep 0.1
  done
  if [ ! -s "$folder/display" ]; then
    echo "Xvfb did not start: $(cat "$folder/xvfb.log")" >&2
    return 1
  fi
  DISPLAY=":$(cat "$folder/display")"
  export DISPLAY
}
