# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: 2026 Vartik developers
# Sourced by windows.sh: what Qt for 64-bit Windows is built with (qt_build.sh builds it), and
# googletest for Windows.
# shellcheck shell=bash

# shellcheck source=scripts/qt_build.sh
source "$VARTIK_ROOT/scripts/qt_build.sh"

VARTIK_WINDOWS_TOOLCHAIN="$VARTIK_ROOT/cmake/windows/mingw-w64-x86_64.cmake"

# What the program and its tests need of Qt, statically linked with the C and C++ runtimes so
# that the .exe needs no DLL beside it. OpenGL off needs dynamicgl off too, or
# qwindowswindow.cpp does not compile; the DirectWrite font database needs direct2d, but not
# 1.1; Debian's source has no wintab, so no tablet events.
VARTIK_WINDOWS_QT_CONFIGURE_OPTIONS=(
  -DCMAKE_BUILD_TYPE=Release
  -DBUILD_SHARED_LIBS=OFF
  -DFEATURE_static_runtime=ON
  -DQT_BUILD_EXAMPLES=OFF
  -DQT_BUILD_TESTS=OFF
  -DFEATURE_pkg_config=OFF
  -DFEATURE_system_zlib=OFF
  -DFEATURE_system_pcre2=OFF
  -DFEATURE_system_harfbuzz=OFF
  -DFEATURE_system_freetype=OFF
  -DFEATURE_system_png=OFF
  -DFEATURE_system_jpeg=OFF
  -DFEATURE_system_doubleconversion=OFF
  -DFEATURE_zstd=OFF
  -DFEATURE_opengl=OFF
  -DFEATURE_dynamicgl=OFF
  -DFEATURE_vulkan=OFF
  -DFEATURE_tabletevent=OFF
  -DFEATURE_direct2d=ON
  -DFEATURE_direct2d1_1=OFF
  -DFEATURE_accessibility=ON
  -DFEATURE_testlib=ON
  "${VARTIK_QT_UNUSED_MODULES[@]}"
  -DFEATURE_openssl=OFF
  "${VARTIK_QT_UNUSED_FEATURES[@]}"
  # Windows' own style (windowsvista), which the program wears there, includes these widgets'
  # headers and draws them, so it does not compile without them; the web has no such style.
  -DFEATURE_tableview=ON
  -DFEATURE_treeview=ON
  -DFEATURE_inputdialog=ON
  -DFEATURE_commandlinkbutton=ON
)

# vartik_windows_toolchain: what decides the code a cross build makes, besides its own options:
# the toolchain file's settings (its comments decide nothing, and a reworded one must not cost a
# new Qt) and the compiler's version.
vartik_windows_toolchain() {
  grep -v -E '^[[:space:]]*(#|$)' "$VARTIK_WINDOWS_TOOLCHAIN"
  x86_64-w64-mingw32-g++-posix --version | head -n 1
}

# vartik_windows_qt_key: what decides the Windows Qt, for its cache folder's name.
vartik_windows_qt_key() {
  printf '%s\n' "${VARTIK_WINDOWS_QT_CONFIGURE_OPTIONS[@]}"
  vartik_windows_toolchain
}

vartik_windows_qt_prefix() {
  vartik_qt_prefix mingw-x64-static vartik_windows_qt_key
}

# vartik_windows_qt: makes sure the Windows Qt is built and prints its folder. About 30 minutes
# on two cores the first time; seconds after that.
vartik_windows_qt() {
  local prefix
  prefix=$(vartik_windows_qt_prefix) || return 1
  vartik_qt_build Windows windows "$prefix" : \
    -DCMAKE_TOOLCHAIN_FILE="$VARTIK_WINDOWS_TOOLCHAIN" "${VARTIK_WINDOWS_QT_CONFIGURE_OPTIONS[@]}"
}

# vartik_windows_googletest: Debian's googletest source (package googletest) built for Windows
# into the cache, once; prints the folder.
vartik_windows_googletest() {
  local version prefix work
  version=$(dpkg-query -W -f='${Version}' googletest)
  prefix="$VARTIK_CACHE/googletest-$version-mingw-x64-$(vartik_windows_toolchain |
    sha256sum | cut -c 1-12)"
  if [ -f "$prefix/.complete" ]; then
    echo "$prefix"
    return 0
  fi
  work="$prefix.build"
  rm -rf "$prefix" "$work"
  if ! {
    cmake -S /usr/src/googletest -B "$work" -G Ninja -DCMAKE_BUILD_TYPE=Release \
      -DCMAKE_TOOLCHAIN_FILE="$VARTIK_WINDOWS_TOOLCHAIN" \
      -DCMAKE_INSTALL_PREFIX="$prefix" -DBUILD_GMOCK=OFF &&
      cmake --build "$work" --parallel "$(nproc)" && cmake --install "$work"
  } >"$VARTIK_CACHE/googletest-build.log" 2>&1; then
    tail -n 30 "$VARTIK_CACHE/googletest-build.log" >&2
    return 1
  fi
  rm -rf "$work"
  touch "$prefix/.complete"
  echo "$prefix"
}
