# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: 2026 Vartik developers
# Sourced by windows.sh: fetches Debian's source of the Qt that the Linux build uses and builds
# it for 64-bit Windows, once, into a cache outside the clone.
# shellcheck shell=bash

# The source of the Qt that the Linux build uses: its host tools (moc, uic, rcc) serve the cross
# build, so the two must be the same version. Read once the packages are installed.
vartik_windows_qt_source_version() {
  dpkg-query -W -f='${Version}' qt6-base-dev-tools
}

# The parts of Qt that neither the drill nor its tests reach, left out of both cross-built Qts
# (Windows and WebAssembly): the rich-text formats, the table, tree and column views, the multiple-document area,
# the standard dialogs but the message box, the graphics view and the image formats but PNG.
# A program that used one would not compile against these Qts, so the tests show the cut holds.
# The MIME types stay, their built-in database does not: nothing here asks for a file's type.
VARTIK_QT_UNUSED_FEATURES=(
  -DFEATURE_textodfwriter=OFF
  -DFEATURE_textmarkdownreader=OFF
  -DFEATURE_textmarkdownwriter=OFF
  -DFEATURE_mimetype_database=OFF
  -DFEATURE_jpeg=OFF
  -DFEATURE_gif=OFF
  -DFEATURE_ico=OFF
  -DFEATURE_calendarwidget=OFF
  -DFEATURE_datetimeedit=OFF
  -DFEATURE_mdiarea=OFF
  -DFEATURE_toolbox=OFF
  -DFEATURE_tableview=OFF
  -DFEATURE_treeview=OFF
  -DFEATURE_columnview=OFF
  -DFEATURE_undoview=OFF
  -DFEATURE_datawidgetmapper=OFF
  -DFEATURE_wizard=OFF
  -DFEATURE_filedialog=OFF
  -DFEATURE_fontdialog=OFF
  -DFEATURE_colordialog=OFF
  -DFEATURE_inputdialog=OFF
  -DFEATURE_progressdialog=OFF
  -DFEATURE_errormessage=OFF
  -DFEATURE_splashscreen=OFF
  -DFEATURE_lcdnumber=OFF
  -DFEATURE_dial=OFF
  -DFEATURE_keysequenceedit=OFF
  -DFEATURE_fontcombobox=OFF
  -DFEATURE_commandlinkbutton=OFF
  -DFEATURE_syntaxhighlighter=OFF
  -DFEATURE_textbrowser=OFF
  -DFEATURE_graphicsview=OFF
)

# What the program and its tests need of Qt, statically linked with the C and C++ runtimes so
# that the .exe needs no DLL beside it. OpenGL off needs dynamicgl off too, or
# qwindowswindow.cpp does not compile; the DirectWrite font database needs direct2d, but not
# 1.1; Debian's source has no wintab, so no tablet events.
VARTIK_QT_CONFIGURE_OPTIONS=(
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
  -DFEATURE_dbus=OFF
  -DFEATURE_network=OFF
  -DFEATURE_sql=OFF
  -DFEATURE_xml=OFF
  -DFEATURE_printsupport=OFF
  -DFEATURE_concurrent=OFF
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
  grep -v -E '^[[:space:]]*(#|$)' "$VARTIK_ROOT/cmake/windows/mingw-w64-x86_64.cmake"
  x86_64-w64-mingw32-g++-posix --version | head -n 1
}

# vartik_windows_qt_prefix: where this Qt is (to be) installed. The folder's name carries a hash
# of everything that decides its contents, so a changed option builds anew beside the old one.
vartik_windows_qt_prefix() {
  local version hash
  version=$(vartik_windows_qt_source_version)
  hash=$(
    {
      echo "$version"
      printf '%s\n' "${VARTIK_QT_CONFIGURE_OPTIONS[@]}"
      vartik_windows_toolchain
    } | sha256sum | cut -c 1-12
  )
  echo "$VARTIK_CACHE/qt-${version%%+*}-mingw-x64-static-$hash"
}

# vartik_windows_qt_source DIR: Debian's qt6-base source, unpacked with Debian's patches into DIR.
# apt fetches it with a sources list and package lists of its own (the machine's apt setup is not
# touched) from the mirrors that the machine's own sources name, so that a school's mirror or
# proxy serves it too, and checks it as for any package: the lists' signatures against the keys
# the machine trusts for them, the files against the hashes in the signed lists.
vartik_windows_qt_source() {
  local dir=$1 apt_dir="$VARTIK_CACHE/apt-source" version codename
  version=$(vartik_windows_qt_source_version)
  codename=$(. /etc/os-release && echo "$VERSION_CODENAME")
  local apt_options=(-o "Dir::Etc::SourceList=$apt_dir/sources.list"
    -o "Dir::Etc::SourceParts=$apt_dir/sources.list.d" -o "Dir::State::Lists=$apt_dir/lists"
    -o "Dir::Cache=$apt_dir/cache" -o "APT::Sandbox::User=root")
  mkdir -p "$apt_dir/lists/partial" "$apt_dir/sources.list.d" "$apt_dir/cache/archives/partial" \
    "$apt_dir/files"
  /usr/bin/python3 "$VARTIK_ROOT/scripts/apt_source_lines.py" /etc/apt "$codename" \
    >"$apt_dir/sources.list"
  apt-get "${apt_options[@]}" -qq update
  (cd "$apt_dir/files" &&
    apt-get "${apt_options[@]}" -qq source --download-only "qt6-base=$version")
  rm -rf "$dir"
  dpkg-source --no-check -x "$apt_dir/files/qt6-base_${version#*:}.dsc" "$dir" >/dev/null
}

# vartik_windows_qt: makes sure the Windows Qt is installed in its cache folder and prints the
# folder. About 35 minutes on two cores the first time; seconds after that.
vartik_windows_qt() {
  local prefix work
  prefix=$(vartik_windows_qt_prefix)
  if [ -f "$prefix/.complete" ]; then
    echo "$prefix"
    return 0
  fi
  echo "Building Qt $(vartik_windows_qt_source_version) for Windows into $prefix." >&2
  echo "This happens once and takes about 30 minutes on two cores; later runs reuse it." >&2
  work="$prefix.build"
  rm -rf "$prefix" "$work"
  mkdir -p "$work"
  vartik_windows_qt_source "$work/source" >&2
  if ! cmake -S "$work/source" -B "$work/build" -G Ninja \
    -DCMAKE_TOOLCHAIN_FILE="$VARTIK_ROOT/cmake/windows/mingw-w64-x86_64.cmake" \
    -DCMAKE_INSTALL_PREFIX="$prefix" -DQT_HOST_PATH=/usr \
    -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake \
    "${VARTIK_QT_CONFIGURE_OPTIONS[@]}" >"$work/configure.log" 2>&1; then
    tail -n 40 "$work/configure.log" >&2
    echo "Configuring Qt failed; the whole log is in $work/configure.log" >&2
    return 1
  fi
  # Ninja's counter, one line a hundred steps, so that a log shows progress without flooding.
  if ! cmake --build "$work/build" --parallel "$(nproc)" 2>&1 |
    tee "$work/build.log" | awk '/^\[[0-9]+\/[0-9]+\]/ { split($1, s, "/"); n = substr(s[1], 2);
      if (n % 100 == 0) { print "Qt for Windows: " $1 " steps done"; fflush() } }' >&2; then
    grep -B 5 -A 20 -m 1 'FAILED:' "$work/build.log" >&2 || tail -n 40 "$work/build.log" >&2
    echo "Building Qt failed; the whole log is in $work/build.log" >&2
    return 1
  fi
  cmake --install "$work/build" >"$work/install.log" 2>&1
  # The licence texts that every package of a program linking this Qt carries.
  /usr/bin/python3 "$VARTIK_ROOT/scripts/qt_notices.py" "$work/source" >"$prefix/NOTICES.txt"
  vartik_windows_qt_source_version >"$prefix/debian-source-version.txt"
  rm -rf "$work"
  touch "$prefix/.complete"
  echo "$prefix"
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
      -DCMAKE_TOOLCHAIN_FILE="$VARTIK_ROOT/cmake/windows/mingw-w64-x86_64.cmake" \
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
