#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: 2026 Vartik developers
# Makes the documentation's pictures of the window after a wrong answer, on a virtual X display
# with no window manager: docs/screenshot-scale1.png and -scale2.png (the toolkit's scale 1 and
# 2) and docs/screenshot-dark.png (under a dark palette). Builds what it needs in build/.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"

vartik_ensure_packages "${VARTIK_BUILD_PACKAGES[@]}" xvfb xauth libgtest-dev \
  qt6-base-private-dev libxcb1-dev
build="$VARTIK_ROOT/build"
cmake -S "$VARTIK_ROOT" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$build" --target ui_screenshots

# shoot FILE SCALE SCREEN [dark]: the screen is 800 × 600 of the toolkit's pixels or more, which
# the window was laid out for; no session bus, so none is started for the display.
shoot() {
  local file=$1 scale=$2 screen=$3
  shift 3
  QT_QPA_PLATFORM=xcb QT_SCALE_FACTOR="$scale" DBUS_SESSION_BUS_ADDRESS=disabled: \
    xvfb-run -a -s "-screen 0 ${screen}x24" "$build/tests/ui/ui_screenshots" \
    "$VARTIK_ROOT/docs/$file" "$@"
  echo "docs/$file"
}
shoot screenshot-scale1.png 1 1024x768
shoot screenshot-scale2.png 2 1600x1200
shoot screenshot-dark.png 1 1024x768 dark
