#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: 2026 Vartik developers
# Builds the Windows program on Debian 12 and tests it under Wine: Qt for Windows from Debian's
# own source (once, into ~/.cache/vartik), then vartik.exe, its tests, the portable zip and the
# MSI in build-windows/, cross-compiled with MinGW-w64; then every Windows test runs under Wine
# on a virtual X display. Exits non-zero on any failure.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
VARTIK_CACHE=${VARTIK_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/vartik}
source "$VARTIK_ROOT/scripts/windows_qt.sh"
# shellcheck source=tests/windows/wine_prefix.sh
source "$VARTIK_ROOT/tests/windows/wine_prefix.sh"

# The cross compiler and Debian's own Qt tools (moc, uic, rcc run on the build machine), the
# source tools, googletest's source, wixl for the MSI, and Wine with what its tests need: an X
# server, keys and mouse, screenshots and Pillow to read them, a window manager and the fonts the
# layout asks for, and the Czech keyboard layout and locale data of the Czech-Windows test.
vartik_ensure_packages "${VARTIK_BUILD_PACKAGES[@]}" g++-mingw-w64-x86-64-posix dpkg-dev \
  python3 python3-pil googletest wixl msitools icoutils wine wine64 xvfb xauth xdotool \
  imagemagick x11-utils openbox fonts-liberation fonts-liberation2 x11-xkb-utils locales

vartik_stage "${1:-}" vartik_windows_qt vartik_windows_googletest

if [ ! -f "$(vartik_windows_qt_prefix)/.complete" ]; then
  echo "The first run builds Qt for Windows: about 30 minutes on two cores, then the program."
fi
qt=$(vartik_windows_qt)
googletest=$(vartik_windows_googletest)

build="$VARTIK_ROOT/build-windows"
# Qt's toolchain file loads ours (from this clone: the one Qt was built with may be elsewhere)
# and adds Qt's folder to the places searched.
vartik_build "$build" Release \
  -DCMAKE_TOOLCHAIN_FILE="$qt/lib/cmake/Qt6/qt.toolchain.cmake" \
  -DQT_CHAINLOAD_TOOLCHAIN_FILE="$VARTIK_ROOT/cmake/windows/mingw-w64-x86_64.cmake" \
  -DCMAKE_PREFIX_PATH="$googletest" -DCMAKE_FIND_ROOT_PATH="$googletest" \
  -DCMAKE_CROSSCOMPILING_EMULATOR="$VARTIK_ROOT/tests/windows/wine_run.sh" \
  -DVARTIK_BUILD_BENCHMARKS=ON

# The tests run in a Wine prefix of their own, on a display of their own with a window manager
# (without one, Wine waits two seconds at every window it hides).
# shellcheck source=tests/support/xvfb.sh
source "$VARTIK_ROOT/tests/support/xvfb.sh"
scratch=$(mktemp -d)
vartik_xvfb_pid=
wm_pid=
vartik_windows_cleanup() {
  vartik_wine_prefix_end
  [ -z "$wm_pid" ] || kill "$wm_pid" 2>/dev/null || true
  [ -z "$vartik_xvfb_pid" ] || kill "$vartik_xvfb_pid" 2>/dev/null || true
  rm -rf "$scratch"
}
trap vartik_windows_cleanup EXIT
vartik_xvfb_start 1280x1024x24 "$scratch"
openbox >"$scratch/openbox.log" 2>&1 &
wm_pid=$!
echo "Preparing a Wine prefix for the tests"
vartik_wine_prefix_new "$scratch/wine"
ctest --test-dir "$build" --output-on-failure

echo "Made:"
ls -l "$build"/vartik-*-windows-x64.zip "$build"/vartik-*-x64.msi
