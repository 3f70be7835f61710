# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: 2026 Vartik developers
# Shared by run.sh, test.sh and bench.sh: installs missing Debian packages, builds, and runs
# the tests and fuzzers.
# shellcheck shell=bash

VARTIK_ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
# A command substitution keeps errexit, so that a failed step in `qt=$(vartik_web_qt)` stops
# the script instead of going on to what follows it.
shopt -s inherit_errexit

# What building and running the program needs on Debian 12; Python reads the window's form as
# the build is configured (cmake/layout.py).
VARTIK_BUILD_PACKAGES=(g++ cmake ninja-build qt6-base-dev qt6-base-dev-tools python3
  fonts-liberation2)
# What the tests of the built program on a virtual X display need: the X server, keys, mouse and
# screenshots, window properties (x11-utils), private session buses and a monitor on them,
# four window managers (GNOME's and KDE Plasma's with the frame Plasma draws), the
# accessibility bus and a client of it to see what a screen reader sees, and dbus-x11, with
# which the bus library can start a bus of its own on a display without one (which the program
# must not let it do).
VARTIK_DISPLAY_TEST_PACKAGES=(xvfb xauth xdotool imagemagick x11-utils dbus-daemon dbus-bin
  dbus-x11 openbox xfwm4 mutter kwin-x11 kwin-style-breeze at-spi2-core python3-gi
  gir1.2-atspi-2.0)
# What the install tests need: the freedesktop validators, CPack's tools for the .deb, and
# Debian's checker of packages; and the REUSE tool, which checks that every file of the source
# names its licence.
VARTIK_PACKAGE_TEST_PACKAGES=(desktop-file-utils appstream dpkg-dev file lintian reuse)
# What the screen reader test needs: Orca and its speech server, the accessibility bus, and a
# private D-Bus session to run them in.
VARTIK_SCREEN_READER_PACKAGES=(orca speech-dispatcher at-spi2-core dbus-daemon)

vartik_ensure_packages() {
  local missing=() pkg
  for pkg in "$@"; do
    dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q 'install ok installed' ||
      missing+=("$pkg")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  echo "Installing missing Debian packages: ${missing[*]}"
  local sudo=()
  if [ "$(id -u)" -ne 0 ]; then
    command -v sudo >/dev/null || {
      echo "Need root (or sudo) to install: ${missing[*]}" >&2
      return 1
    }
    sudo=(sudo)
  fi
  "${sudo[@]}" apt-get update -qq
  DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -qq --no-install-recommends \
    "${missing[@]}"
}

# CMake's own progress lines; the rest of what configuring prints is the project's to say
# (a test left out and why) or a warning, and is shown.
VARTIK_CMAKE_CHATTER='^-- (The |Detecting |Check for |Performing Test |Found |Looking for |Configuring done|Generating done|Build files have been written)'

# vartik_build DIR BUILD_TYPE [cmake options...]: configures (the whole output is kept in
# DIR/configure.log) and builds on all cores. A folder configured with another toolchain file
# (a Qt built anew, in a folder of another name) is configured afresh: CMake keeps what it found
# with the first.
vartik_build() {
  local dir=$1 type=$2 option toolchain=''
  shift 2
  for option in "$@"; do
    [[ $option != -DCMAKE_TOOLCHAIN_FILE=* ]] || toolchain=${option#*=}
  done
  if [ -f "$dir/CMakeCache.txt" ] &&
    [ "$(cat "$dir/toolchain.txt" 2>/dev/null)" != "$toolchain" ]; then
    echo "$dir was configured with another toolchain; configuring it afresh"
    rm -rf "$dir"
  fi
  mkdir -p "$dir"
  echo "$toolchain" >"$dir/toolchain.txt"
  if ! cmake -S "$VARTIK_ROOT" -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE="$type" "$@" \
    >"$dir/configure.log" 2>&1; then
    cat "$dir/configure.log" >&2
    return 1
  fi
  grep -Ev "$VARTIK_CMAKE_CHATTER" "$dir/configure.log" || true
  cmake --build "$dir" --parallel "$(nproc)"
}

# vartik_ctest DIR: runs every test of a build on all cores.
vartik_ctest() {
  ctest --test-dir "$1" --output-on-failure --parallel "$(nproc)"
}

# What a build with VARTIK_SANITIZE=ON needs at run time: any finding stops the process with
# a stack trace, and leaks are reported except the toolkit's own in tests/lsan.supp.
vartik_export_sanitizer_options() {
  export ASAN_OPTIONS=detect_leaks=1:check_initialization_order=1:strict_init_order=1:detect_stack_use_after_return=1
  export LSAN_OPTIONS="suppressions=$VARTIK_ROOT/tests/lsan.supp:print_suppressions=0"
  export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
}

# vartik_sanitized_ctest DIR: vartik_ctest for a build with VARTIK_SANITIZE=ON.
vartik_sanitized_ctest() {
  (
    vartik_export_sanitizer_options
    vartik_ctest "$1"
  )
}

# vartik_fuzz DIR SECONDS: runs each fuzz target of a build with VARTIK_FUZZ=ON for SECONDS.
# Every folder in tests/fuzz/corpus is one target's seeds; the target works on a copy in DIR,
# so what it adds stays out of the repository. Stops at the first crash or failed check.
vartik_fuzz() {
  local dir=$1 seconds=$2 seeds target corpus log started executions
  for seeds in "$VARTIK_ROOT"/tests/fuzz/corpus/*/; do
    target=$(basename "$seeds")
    corpus="$dir/corpus/$target"
    log="$dir/$target.log"
    mkdir -p "$corpus" "$dir/crashes"
    cp -r "$seeds." "$corpus/"
    started=$SECONDS
    # -timeout: an input that takes seconds is a hang (a drawing loop that never ends).
    if ! (
      vartik_export_sanitizer_options
      "$dir/tests/fuzz/$target" -max_total_time="$seconds" -timeout=5 -print_final_stats=1 \
        -artifact_prefix="$dir/crashes/$target-" "$corpus"
    ) >"$log" 2>&1; then
      tail -n 30 "$log" >&2
      echo "$target failed; the input is in $dir/crashes/, the whole log in $log" >&2
      return 1
    fi
    executions=$(sed -n 's/^stat::number_of_executed_units: //p' "$log")
    echo "$target: $executions executions in $((SECONDS - started)) s," \
      "corpus $(find "$corpus" -type f | wc -l) inputs"
  done
}

# vartik_npm_install FOLDER NAME: the npm packages of FOLDER's package.json, pinned by its
# package-lock.json, installed once with npm ci into the cache, in a folder NAME-<hash> named by
# a hash of both; prints that folder. The root's .npmrc goes with them, so that no lock file
# names a registry. Node.js and npm come from Debian where the machine has none.
vartik_npm_install() {
  local folder=$1 name=$2 hash dir
  command -v npm >/dev/null || vartik_ensure_packages nodejs npm >&2 || return 1
  hash=$(cat "$folder/package.json" "$folder/package-lock.json" | sha256sum | cut -c 1-12) ||
    return 1
  dir="$VARTIK_CACHE/$name-$hash"
  if [ ! -f "$dir/.complete" ]; then
    echo "Installing $folder/package.json's tools into $dir" >&2
    rm -rf "$dir" && mkdir -p "$dir" &&
      cp "$folder/package.json" "$folder/package-lock.json" "$VARTIK_ROOT/.npmrc" "$dir/" &&
      (cd "$dir" && npm ci --ignore-scripts --loglevel=error >&2) &&
      touch "$dir/.complete" || return 1
  fi
  echo "$dir"
}

# vartik_npm_tools: the JavaScript tools that check the web page's script (package.json, pinned
# by package-lock.json) from the cache, linked as node_modules beside package.json, where ESLint
# and the tests find them.
vartik_npm_tools() {
  local dir
  dir=$(vartik_npm_install "$VARTIK_ROOT" npm) || return 1
  ln -sfn "$dir/node_modules" "$VARTIK_ROOT/node_modules"
}

# vartik_stage ARGUMENT STEP...: windows.sh and web.sh as .ci/run calls them, which installs every
# script's packages first and builds the Qts while the Linux tests run: with --packages the
# script stops once its packages are in, with --qt once each STEP (a function building a
# prerequisite) has run; with no argument it goes on.
vartik_stage() {
  local argument=$1 step
  shift
  case "$argument" in
    --packages) exit 0 ;;
    --qt)
      for step in "$@"; do
        "$step" >/dev/null
      done
      exit 0
      ;;
    "") ;;
    *)
      echo "usage: $0 [--packages | --qt]" >&2
      exit 2
      ;;
  esac
}
