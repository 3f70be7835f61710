# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: 2026 Vartik developers
# Sourced by web.sh: builds Debian's source of Qt for WebAssembly with Debian's emscripten, once,
# into a cache outside the clone. The source step is the Windows Qt's (windows_qt.sh).
# shellcheck shell=bash

# shellcheck source=scripts/windows_qt.sh
source "$VARTIK_ROOT/scripts/windows_qt.sh"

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
  -DFEATURE_dbus=OFF
  -DFEATURE_network=OFF
  -DFEATURE_sql=OFF
  -DFEATURE_xml=OFF
  -DFEATURE_printsupport=OFF
  -DFEATURE_concurrent=OFF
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

# vartik_web_toolchain: what decides the code emscripten makes, besides Qt's options.
vartik_web_toolchain() {
  dpkg-query -W -f='emscripten ${Version}\n' emscripten
  cat "$VARTIK_EMSCRIPTEN_TOOLCHAIN"
}

# vartik_web_qt_prefix: where this Qt is (to be) installed; its name carries a hash of
# everything that decides its contents, as the Windows Qt's does.
vartik_web_qt_prefix() {
  local version hash
  version=$(vartik_windows_qt_source_version)
  hash=$(
    {
      echo "$version"
      printf '%s\n' "${VARTIK_WEB_QT_CONFIGURE_OPTIONS[@]}"
      echo "$VARTIK_WEB_QT_SOURCE_EDIT"
      vartik_web_toolchain
    } | sha256sum | cut -c 1-12
  )
  echo "$VARTIK_CACHE/qt-${version%%+*}-wasm-$hash"
}

# vartik_web_emsdk DIR: Qt 6.4 reads the emscripten it was built with from an emsdk folder, of
# which Debian has none; this stand-in names Debian's emscripten in the emsdk's layout. Qt only
# reads the EMSCRIPTEN_ROOT line of .emscripten, and runs emcc --version.
vartik_web_emsdk() {
  local dir=$1
  mkdir -p "$dir/upstream/emscripten"
  echo "EMSCRIPTEN_ROOT = emsdk_path + '/upstream/emscripten'" >"$dir/.emscripten"
  ln -sfn /usr/bin/emcc "$dir/upstream/emscripten/emcc"
  ln -sfn /usr/share/emscripten/cmake "$dir/upstream/emscripten/cmake"
}

# vartik_web_qt: makes sure Qt for WebAssembly is installed in its cache folder and prints the
# folder. About 15 minutes on two cores the first time; seconds after that.
vartik_web_qt() {
  local prefix work
  prefix=$(vartik_web_qt_prefix)
  if [ -f "$prefix/.complete" ]; then
    echo "$prefix"
    return 0
  fi
  echo "Building Qt $(vartik_windows_qt_source_version) for WebAssembly into $prefix." >&2
  echo "This happens once and takes about 12 minutes on two cores; later runs reuse it." >&2
  work="$prefix.build"
  rm -rf "$prefix" "$work"
  mkdir -p "$work"
  vartik_web_emsdk "$prefix/emsdk"
  vartik_windows_qt_source "$work/source" >&2
  sed -i -e "$VARTIK_WEB_QT_SOURCE_EDIT" "$work/source/src/plugins/platforms/wasm/CMakeLists.txt"
  if ! EMSDK="$prefix/emsdk" cmake -S "$work/source" -B "$work/build" -G Ninja \
    -DCMAKE_TOOLCHAIN_FILE="$VARTIK_EMSCRIPTEN_TOOLCHAIN" \
    -DCMAKE_INSTALL_PREFIX="$prefix" -DQT_HOST_PATH=/usr \
    -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake \
    "${VARTIK_WEB_QT_CONFIGURE_OPTIONS[@]}" >"$work/configure.log" 2>&1; then
    tail -n 40 "$work/configure.log" >&2
    echo "Configuring Qt failed; the whole log is in $work/configure.log" >&2
    return 1
  fi
  if ! EMSDK="$prefix/emsdk" cmake --build "$work/build" --parallel "$(nproc)" 2>&1 |
    tee "$work/build.log" | awk '/^\[[0-9]+\/[0-9]+\]/ { split($1, s, "/"); n = substr(s[1], 2);
      if (n % 100 == 0) { print "Qt for WebAssembly: " $1 " steps done"; fflush() } }' >&2; then
    grep -B 5 -A 20 -m 1 'FAILED:' "$work/build.log" >&2 || tail -n 40 "$work/build.log" >&2
    echo "Building Qt failed; the whole log is in $work/build.log" >&2
    return 1
  fi
  cmake --install "$work/build" >"$work/install.log" 2>&1
  # The licence texts that the page's zip carries.
  /usr/bin/python3 "$VARTIK_ROOT/scripts/qt_notices.py" "$work/source" >"$prefix/NOTICES.txt"
  vartik_windows_qt_source_version >"$prefix/debian-source-version.txt"
  rm -rf "$work"
  touch "$prefix/.complete"
  echo "$prefix"
}
