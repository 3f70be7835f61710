# Shared by run.sh and test.sh: installs missing Debian packages and builds.
# shellcheck shell=bash

VARTIK_ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)

# What building and running the program needs on Debian 12.
VARTIK_BUILD_PACKAGES=(g++ cmake ninja-build qt6-base-dev qt6-base-dev-tools fonts-liberation2)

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

# vartik_build DIR BUILD_TYPE [cmake options...]
vartik_build() {
  local dir=$1 type=$2
  shift 2
  cmake -S "$VARTIK_ROOT" -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE="$type" "$@" >/dev/null
  cmake --build "$dir" --parallel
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
