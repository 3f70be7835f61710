# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: 2026 Vartik developers
# Sourced by windows_qt.sh and web_qt.sh: fetches Debian's source of the Qt that the Linux build
# uses and builds it for another platform, once, into a cache folder outside the clone whose
# name carries a hash of everything that decides what is built.
# shellcheck shell=bash

# The parts of Qt that neither the drill nor its tests reach, left out of both cross-built Qts
# (Windows and WebAssembly): the rich-text formats, the table, tree and column views, the multiple-document area,
# the standard dialogs but the message box, the graphics view and the image formats but PNG.
# A program that used one would not compile against these Qts, so the tests show the cut holds.
# The MIME types stay, their built-in database does not: nothing here asks for a file's type.
# shellcheck disable=SC2034 # read by windows_qt.sh and web_qt.sh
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

# The modules that neither the drill nor its tests use, left out of both cross-built Qts.
# shellcheck disable=SC2034 # read by windows_qt.sh and web_qt.sh
VARTIK_QT_UNUSED_MODULES=(
  -DFEATURE_dbus=OFF
  -DFEATURE_network=OFF
  -DFEATURE_sql=OFF
  -DFEATURE_xml=OFF
  -DFEATURE_printsupport=OFF
  -DFEATURE_concurrent=OFF
)

# The source of the Qt that the Linux build uses: its host tools (moc, uic, rcc) serve the cross
# builds, so the two must be the same version. Read once the packages are installed.
vartik_qt_source_version() {
  dpkg-query -W -f='${Version}' qt6-base-dev-tools
}

# vartik_qt_prefix NAME KEY: where a Qt is (to be) installed: qt-VERSION-NAME-HASH in the cache,
# HASH over the source version and what the function KEY prints (the configure options, the
# toolchain, anything else that decides the build), so a changed option builds anew beside the
# old one and an unchanged one is found again.
vartik_qt_prefix() {
  local name=$1 key=$2 version hash
  version=$(vartik_qt_source_version) || return 1
  hash=$(
    {
      echo "$version"
      "$key"
    } | sha256sum | cut -c 1-12
  ) || return 1
  echo "$VARTIK_CACHE/qt-${version%%+*}-$name-$hash"
}

# vartik_qt_source DIR: Debian's qt6-base source, unpacked with Debian's patches into DIR.
# apt fetches it with a sources list and package lists of its own (the machine's apt setup is not
# touched) from the mirrors that the machine's own sources name, so that a school's mirror or
# proxy serves it too, and checks it as for any package: the lists' signatures against the keys
# the machine trusts for them, the files against the hashes in the signed lists. Every step is
# checked here, as callers run this in a condition, where errexit stops nothing.
vartik_qt_source() {
  local dir=$1 apt_dir="$VARTIK_CACHE/apt-source" version codename
  version=$(vartik_qt_source_version) || return 1
  codename=$(. /etc/os-release && echo "$VERSION_CODENAME") || return 1
  local apt_options=(-o "Dir::Etc::SourceList=$apt_dir/sources.list"
    -o "Dir::Etc::SourceParts=$apt_dir/sources.list.d" -o "Dir::State::Lists=$apt_dir/lists"
    -o "Dir::Cache=$apt_dir/cache" -o "APT::Sandbox::User=root")
  mkdir -p "$apt_dir/lists/partial" "$apt_dir/sources.list.d" "$apt_dir/cache/archives/partial" \
    "$apt_dir/files" || return 1
  /usr/bin/python3 "$VARTIK_ROOT/scripts/apt_source_lines.py" /etc/apt "$codename" \
    >"$apt_dir/sources.list" || return 1
  apt-get "${apt_options[@]}" -qq update || return 1
  # A failed download can leave the .dsc of this version behind, for dpkg-source to take.
  (cd "$apt_dir/files" &&
    apt-get "${apt_options[@]}" -qq source --download-only "qt6-base=$version") || return 1
  rm -rf "$dir" || return 1
  dpkg-source --no-check -x "$apt_dir/files/qt6-base_${version#*:}.dsc" "$dir" >/dev/null
}

# vartik_qt_notices TARGET PREFIX [SOURCE]: the licence texts that a program linking the Qt in
# PREFIX carries, as qt_notices.py writes them for TARGET, in PREFIX/NOTICES.txt: from SOURCE,
# Qt's unpacked source, or else from the source fetched anew. A stamp beside them, a hash of
# what wrote them, has them written again when that changes, into a Qt already built.
vartik_qt_notices() {
  local target=$1 prefix=$2 folder=${3:-} work='' stamp
  stamp=$({
    echo "$target"
    cat "$VARTIK_ROOT/scripts/qt_notices.py"
  } | sha256sum | cut -c 1-12)
  [ "$(cat "$prefix/NOTICES.stamp" 2>/dev/null)" != "$stamp" ] || return 0
  if [ -z "$folder" ]; then
    echo "Writing the licence texts of $prefix anew." >&2
    work=$(mktemp -d "$prefix.notices.XXXXXX") || return 1
    folder="$work/source"
    vartik_qt_source "$folder" >&2 || {
      rm -rf "$work"
      return 1
    }
  fi
  # Written whole or not at all, and the stamp only then: a failed run leaves the old texts.
  if ! /usr/bin/python3 "$VARTIK_ROOT/scripts/qt_notices.py" "$target" "$folder" \
    >"$prefix/NOTICES.txt.new"; then
    rm -rf "$work" "$prefix/NOTICES.txt.new"
    return 1
  fi
  rm -rf "$work"
  mv "$prefix/NOTICES.txt.new" "$prefix/NOTICES.txt" || return 1
  echo "$stamp" >"$prefix/NOTICES.stamp"
}

# vartik_qt_build PLATFORM TARGET PREFIX PREPARE [cmake options...]: makes sure a Qt for PLATFORM
# (as the progress lines name it; TARGET as qt_notices.py does) is installed in PREFIX, and
# prints PREFIX. The first time it fetches the source, runs the function PREPARE on the source
# folder (":" for nothing), then configures with the options, builds on all cores and installs,
# with the licence texts that a program linking it carries; a .complete file marks it done, so
# later runs return at once. web.sh and windows.sh take its output in a command substitution, and
# it may be called in a condition, where errexit stops nothing: each step is checked here, and a
# failed one leaves no .complete, so that the next run builds from the source again.
vartik_qt_build() {
  local platform=$1 target=$2 prefix=$3 prepare=$4 work
  shift 4
  if [ -f "$prefix/.complete" ]; then
    vartik_qt_notices "$target" "$prefix" || return 1
    echo "$prefix"
    return 0
  fi
  echo "Building Qt $(vartik_qt_source_version) for $platform into $prefix." >&2
  echo "This happens once; later runs reuse it." >&2
  work="$prefix.build"
  rm -rf "$prefix" "$work" || return 1
  mkdir -p "$work" || return 1
  if ! vartik_qt_source "$work/source" >&2; then
    echo "Fetching Qt's source failed" >&2
    return 1
  fi
  if ! "$prepare" "$work/source"; then
    echo "Preparing Qt's source ($prepare) failed" >&2
    return 1
  fi
  # The host's Qt tools, found where Debian puts them for this machine's architecture.
  if ! cmake -S "$work/source" -B "$work/build" -G Ninja -DCMAKE_INSTALL_PREFIX="$prefix" \
    -DQT_HOST_PATH=/usr \
    -DQT_HOST_PATH_CMAKE_DIR="/usr/lib/$(dpkg-architecture -qDEB_HOST_MULTIARCH)/cmake" \
    "$@" >"$work/configure.log" 2>&1; then
    tail -n 40 "$work/configure.log" >&2
    echo "Configuring Qt failed; the whole log is in $work/configure.log" >&2
    return 1
  fi
  # Ninja's counter, one line a hundred steps, so that a log shows progress without flooding.
  if ! cmake --build "$work/build" --parallel "$(nproc)" 2>&1 |
    tee "$work/build.log" | awk -v platform="$platform" '/^\[[0-9]+\/[0-9]+\]/ {
      split($1, s, "/"); n = substr(s[1], 2);
      if (n % 100 == 0) { print "Qt for " platform ": " $1 " steps done"; fflush() } }' >&2; then
    grep -B 5 -A 20 -m 1 'FAILED:' "$work/build.log" >&2 || tail -n 40 "$work/build.log" >&2
    echo "Building Qt failed; the whole log is in $work/build.log" >&2
    return 1
  fi
  if ! cmake --install "$work/build" >"$work/install.log" 2>&1; then
    tail -n 40 "$work/install.log" >&2
    echo "Installing Qt failed; the whole log is in $work/install.log" >&2
    return 1
  fi
  vartik_qt_notices "$target" "$prefix" "$work/source" || return 1
  vartik_qt_source_version >"$prefix/debian-source-version.txt" || return 1
  rm -rf "$work"
  touch "$prefix/.complete" || return 1
  echo "$prefix"
}
