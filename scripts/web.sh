#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: 2026 Vartik developers
# Builds the program as a web page on Debian 12 and tests it in a browser: Qt for WebAssembly
# from Debian's own source with Debian's emscripten, and the page's JavaScript tools from the
# lock file (each once, into ~/.cache/vartik), then the page in build-web/vartik/ (vartik.html,
# its script and look, the program under names that carry its hash, the service worker, the
# manifest and icons, the licence texts and compressed copies) and its zip, then its script
# linted and unit-tested and the drill played in Chromium, Firefox and WebKit, offline and
# through nginx and Apache too. Exits non-zero on any failure.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
VARTIK_CACHE=${VARTIK_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/vartik}
source "$VARTIK_ROOT/scripts/web_qt.sh"

# emscripten and Debian's own Qt tools (moc, uic, rcc run on the build machine), the source tools,
# the fonts the page brings and fontTools to cut them, brotli for the compressed copies, librsvg's
# rsvg-convert for the app's icons, and
# for the tests the three engines pupils meet (Chromium, Firefox ESR, WebKit through its
# WebDriver), with Python and Pillow to read their screenshots, pyatspi to press the page's
# controls over the accessibility bus as a screen reader does, and the two web servers a school
# may put the page on (nginx with its brotli module, Apache), which the tests start themselves on
# 127.0.0.1 with configurations of their own (installing them starts no service where
# policy-rc.d forbids it, as in CI's containers).
vartik_ensure_packages "${VARTIK_BUILD_PACKAGES[@]}" emscripten dpkg-dev patch python3 \
  fonts-liberation2 python3-fonttools brotli librsvg2-bin chromium firefox-esr webkit2gtk-driver \
  python3-pil "${VARTIK_SCREEN_READER_PACKAGES[@]}" python3-pyatspi xvfb xdotool nginx \
  libnginx-mod-http-brotli-static apache2

vartik_stage "${1:-}" vartik_web_qt vartik_npm_tools

if [ ! -f "$(vartik_web_qt_prefix)/.complete" ]; then
  echo "The first run builds Qt for WebAssembly: about 12 minutes on two cores, then the page."
fi
qt=$(vartik_web_qt)
vartik_npm_tools

build="$VARTIK_ROOT/build-web"
# Qt's toolchain file loads emscripten's; the stand-in emsdk tells Qt which emscripten it is.
export EMSDK="$qt/emsdk" EMSCRIPTEN=/usr/share/emscripten
# Built for size, as Qt is: every first visit downloads the program.
vartik_build "$build" MinSizeRel \
  -DCMAKE_TOOLCHAIN_FILE="$qt/lib/cmake/Qt6/qt.toolchain.cmake" \
  -DQT_CHAINLOAD_TOOLCHAIN_FILE="$VARTIK_EMSCRIPTEN_TOOLCHAIN" \
  -DVARTIK_BUILD_BENCHMARKS=ON

ctest --test-dir "$build" --output-on-failure

echo "Made (serve the folder as docs/web.md says):"
ls -l "$build"/vartik/vartik.html "$build"/vartik/vartik.*.{js,wasm} "$build"/vartik-*-web.zip
