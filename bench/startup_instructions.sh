#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: 2026 Vartik developers
# Instructions a window program runs up to its first frame, counted by callgrind, which the
# machine's load does not move as it moves CPU time. Each program runs under callgrind on the
# current display until the screen shows a pixel of its colour in the window's place (top
# left, 796 × 549: where the window lies wholly on an 800 × 600 or larger screen); callgrind's counts are then
# dumped and the program ended.
#
#   startup_instructions.sh NAME COLOUR PROGRAM [NAME COLOUR PROGRAM]...
#
# COLOUR is RRGGBB, PROGRAM a path and arguments in one word, separated by blanks. Prints a
# table: millions of instructions, and the share of the first program's.
set -euo pipefail

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
reference=
# The pointer out of the way: the part of the screen looked at is the window's, at the top left.
xdotool mousemove 1023 767
printf '%-15s %12s %8s\n' program "M instr." ratio
while [ $# -ge 3 ]; do
  name=$1 colour=$2
  read -r -a command <<<"$3"
  shift 3
  valgrind --tool=callgrind --callgrind-out-file="$work/$name.out" "${command[@]}" \
    >"$work/$name.log" 2>&1 &
  pid=$!
  shown=
  for _ in $(seq 600); do
    import -window root "png:$work/screen.png" 2>/dev/null || true
    differing=$(compare -metric AE "$work/screen.png[796x549+0+0]" -size 796x549 "xc:#$colour" \
      null: 2>&1 || true)
    if [ "${differing%%[^0-9]*}" -lt $((796 * 549)) ] 2>/dev/null; then
      shown=yes
      break
    fi
    sleep 0.1
  done
  [ -n "$shown" ] || {
    kill "$pid"
    echo "$name showed no frame: $(tail -5 "$work/$name.log")" >&2
    exit 1
  }
  callgrind_control --dump "$pid" >/dev/null 2>&1
  kill "$pid"
  wait "$pid" || true
  # The first dump (the one asked for) holds everything up to the first frame.
  dump=$(find "$work" -name "$name.out.*" | sort | head -n 1)
  [ -n "$dump" ] || dump="$work/$name.out"
  instructions=$(awk '/^summary:|^totals:/ { print $2; exit }' "$dump")
  [ -n "$reference" ] || reference=$instructions
  awk -v n="$name" -v i="$instructions" -v r="$reference" \
    'BEGIN { printf "%-15s %12.1f %8.3f\n", n, i / 1e6, i / r }'
  rm -f "$work/$name".out*
done
