# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: 2026 Vartik developers
# Sourced by web.sh: what Qt for WebAssembly is built with, by Debian's emscripten (qt_build.sh
# builds it).
# shellcheck shell=bash

# shellcheck source=scripts/qt_build.sh
source "$VARTIK_ROOT/scripts/qt_build.sh"

VARTIK_EMSCRIPTEN_TOOLCHAIN=/usr/share/emscripten/cmake/Modules/Platform/Emscripten.cmake

# Widgets with a WebGL backing store (the only one Qt 6.4 has for widgets on the web, so OpenGL
# stays on), without threads, and without asyncify: the drill opens its message boxes without a
# nested event loop, so nothing needs the stack unwound to wait, and asyncify would cost about a
# third of the program's size. Built for size, as the page is downloaded at every first visit.
VARTIK_WEB_QT_CONFIGURE_OPTIONS=(
  -DCMAKE_BUILD_TYPE=MinSizeRel
  -DBUILD_SHARED_LIBS=OFF
  -DQT_QMAKE_TARGET_MKSPEC=wasm-emscripten
  -DQT_BUILD_EXAMPLES=OFF
  -DQT_BUILD_TESTS=OFF
  -DFEATURE_opengl=ON
  -DFEATURE_thread=OFF
  "${VARTIK_QT_UNUSED_MODULES[@]}"
  -DFEATURE_testlib=OFF
  "${VARTIK_QT_UNUSED_FEATURES[@]}"
)

# Qt's web platform embeds three fonts of its own (Bitstream Vera Sans, DejaVu Sans and Sans Mono,
# about 1.1 MB) as the fallback for every text. The drill brings the fonts its texts use and makes
# them the default, so the embedded ones would only be downloaded: this sed script, run on the
# source, leaves them out.
VARTIK_WEB_QT_SOURCE_EDIT='/^set(wasmfonts_resource_files/,/^)/d
/^qt_internal_add_resource(QWasmIntegrationPlugin "wasmfonts"/,/^)/d'

# The machine's node searches no system folder for modules; emscripten's optimizing link
# runs tools that need Debian's (acorn and the rest).
export NODE_PATH=/usr/share/nodejs
# Debian's emscripten with Debian's Python, whatever python3 comes first in PATH: every compile
# runs emcc's Python, and a version manager's wrapper would cost a few processes a time.
export EMSDK_PYTHON=/usr/bin/python3
# emcc checks its tools (node, clang, llc) at every call when it cannot note in its cache that it
# did, and Debian's cache is read-only: seconds a call, under a lock that lets one call at a time
# through. Debian's packages fit together already.
export EMCC_SKIP_SANITY_CHECK=1

# Qt 6.4's web platform mismeasures a click on a window away from the canvas's corner when the
# page draws the window smaller than it is (the patch says how).
VARTIK_WEB_QT_PATCH="$VARTIK_ROOT/scripts/web_qt_pointer.patch"

# vartik_web_toolchain: what decides the code emscripten makes, besides Qt's options.
vartik_web_toolchain() {
  dpkg-query -W -f='emscripten ${Version}\n' emscripten
  cat "$VARTIK_EMSCRIPTEN_TOOLCHAIN"
}

# vartik_web_qt_key: what decides Qt for WebAssembly, for its cache folder's name.
vartik_web_qt_key() {
  printf '%s\n' "${VARTIK_WEB_QT_CONFIGURE_OPTIONS[@]}"
  echo "$VARTIK_WEB_QT_SOURCE_EDIT"
  cat "$VARTIK_WEB_QT_PATCH"
  vartik_web_toolchain
}

vartik_web_qt_prefix() {
  vartik_qt_prefix wasm vartik_web_qt_key
}

# vartik_web_emsdk DIR: Qt 6.4 reads the emscripten it was built with from an emsdk folder, of
# which Debian has none; this stand-in names Debian's emscripten in the emsdk's layout. Qt only
# reads the EMSCRIPTEN_ROOT line of .emscripten, and runs emcc --version.
vartik_web_emsdk() {
  local dir=$1
  mkdir -p "$dir/upstream/emscripten" &&
    echo "EMSCRIPTEN_ROOT = emsdk_path + '/upstream/emscripten'" >"$dir/.emscripten" &&
    ln -sfn /usr/bin/emcc "$dir/upstream/emscripten/emcc" &&
    ln -sfn /usr/share/emscripten/cmake "$dir/upstream/emscripten/cmake"
}

# vartik_web_qt_prepare SOURCE: the stand-in emsdk in the Qt's folder, and the source without
# Qt's own web fonts and with its pointer measured alike. Each step checked: qt_build.sh runs
# this in a condition.
vartik_web_qt_prepare() {
  local prefix
  prefix=$(vartik_web_qt_prefix) || return 1
  vartik_web_emsdk "$prefix/emsdk" || return 1
  sed -i -e "$VARTIK_WEB_QT_SOURCE_EDIT" "$1/src/plugins/platforms/wasm/CMakeLists.txt" &&
    patch --directory="$1" --strip=1 --forward --batch --quiet <"$VARTIK_WEB_QT_PATCH"
}

# vartik_web_qt: makes sure Qt for WebAssembly is built and prints its folder. About 10 minutes
# on two cores the first time; seconds after that.
vartik_web_qt() {
  local prefix
  prefix=$(vartik_web_qt_prefix)
  EMSDK="$prefix/emsdk" vartik_qt_build WebAssembly wasm "$prefix" vartik_web_qt_prepare \
    -DCMAKE_TOOLCHAIN_FILE="$VARTIK_EMSCRIPTEN_TOOLCHAIN" "${VARTIK_WEB_QT_CONFIGURE_OPTIONS[@]}"
}
