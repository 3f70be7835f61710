# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: 2026 Vartik developers
# The window's places, as the scripts that run the program find them and look at them. A place
# is "X Y WIDTH HEIGHT" in the client area's pixels; the controls' own come from the table the
# build generates from the form (VARTIK_LAYOUT, one "NAME X Y WIDTH HEIGHT" a line). Needs
# x_session.sh's client_geometry, fail and work.
# shellcheck shell=bash
# shellcheck disable=SC2154 # work and window are x_session.sh's

# layout_place NAME: the control's place in the layout (Edit1, Button1, Label4, ...; Form1 is
# the window: its frame's position and its client area's size).
layout_place() {
  local name place
  while read -r name place; do
    [ "$name" != "$1" ] || {
      echo "$place"
      return 0
    }
  done <"${VARTIK_LAYOUT:?the path of layout.txt, which the build generates}"
  fail "$1 is not in $VARTIK_LAYOUT"
}

# layout_middle NAME: the middle of the control, "X Y", where a click presses it.
layout_middle() {
  local x y width height
  read -r x y width height < <(layout_place "$1")
  echo "$((x + width / 2)) $((y + height / 2))"
}

# inset BY X Y WIDTH HEIGHT: the place shrunk by BY pixels on every side (grown when negative).
inset() {
  echo "$(($2 + $1)) $(($3 + $1)) $(($4 - 2 * $1)) $(($5 - 2 * $1))"
}

# geometry X Y WIDTH HEIGHT: the place as ImageMagick writes it, WIDTHxHEIGHT+X+Y.
geometry() {
  echo "$3x$4+$1+$2"
}

# The problem's label sizes itself to its text; its blue is looked for in its place this wide.
problem_width=390

# problem_place: where the problem shows, white on blue.
problem_place() {
  local x y height
  read -r x y _ height < <(layout_place Label4)
  echo "$x $y $problem_width $height"
}

# pixels FILE COLOUR [X Y WIDTH HEIGHT]: how many pixels of the screenshot (or of that place in
# it) have exactly that colour.
pixels() {
  local size differing
  if [ $# -gt 2 ]; then
    size=$5x$6
    differing=$(compare -metric AE "$1[$(geometry "$3" "$4" "$5" "$6")]" -size "$size" "xc:$2" \
      null: 2>&1 || true)
  else
    size=$(identify -format '%wx%h' "$1")
    differing=$(compare -metric AE "$1" -size "$size" "xc:$2" null: 2>&1 || true)
  fi
  echo $((${size%x*} * ${size#*x} - differing))
}

# painted COLOUR LEAST X Y WIDTH HEIGHT: the screen now shows at least LEAST pixels of that
# colour in that place of the window's client area.
painted() {
  local left top _
  read -r left top _ < <(client_geometry "$window")
  import -window root "png:$work/screen.png"
  [ "$(pixels "$work/screen.png" "$1" $((left + $3)) $((top + $4)) "$5" "$6")" -ge "$2" ]
}

# shown COLOUR CONTROL: the control's colour fills much of its place.
shown() {
  # shellcheck disable=SC2046 # four numbers
  painted "$1" 2000 $(layout_place "$2")
}

# problem_on_show: a problem is on show, white on blue.
problem_on_show() {
  # shellcheck disable=SC2046 # four numbers
  painted '#0000ff' 2000 $(problem_place)
}

# colour_box COLOUR X Y WIDTH HEIGHT: where the screen shows that colour within 12 pixels of that
# place of the window's client area, as a place in client pixels.
colour_box() {
  local left top _ margin=12
  read -r left top _ < <(client_geometry "$window")
  import -window root "png:$work/screen.png"
  convert "$work/screen.png" \
    -crop "$(geometry $((left + $2 - margin)) $((top + $3 - margin)) $(($4 + 2 * margin)) \
      $(($5 + 2 * margin)))" \
    +repage -fill black +opaque "$1" -trim -format '%X %Y %w %h' info: |
    awk -v m="$margin" -v x="$2" -v y="$3" '{ print $1 + x - m, $2 + y - m, $3, $4 }'
}

# place_matches NAME COLOUR FOUND EXPECTED [NOTE]: FOUND and EXPECTED, each a place, agree within
# 3 pixels each way; otherwise the test fails, naming the place (NOTE ends the message).
place_matches() {
  local found expected i
  read -r -a found <<<"$3"
  read -r -a expected <<<"$4"
  for i in 0 1 2 3; do
    [ "${found[i]:-0}" -ge $((expected[i] - 3)) ] && [ "${found[i]:-0}" -le $((expected[i] + 3)) ] &&
      continue
    fail "$1 ($2) fills $(geometry "${found[@]}"), not $(geometry "${expected[@]}") within 3" \
      "pixels${5:-}"
  done
  echo "  $1: $(geometry "${found[@]}")"
}
