#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test: a Release build, then the same
# tests under AddressSanitizer and UndefinedBehaviorSanitizer. Exits non-zero on any failure.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"

vartik_ensure_packages "${VARTIK_BUILD_PACKAGES[@]}" libgtest-dev
# Window tests run without a display.
export QT_QPA_PLATFORM=offscreen

vartik_build "$VARTIK_ROOT/build" Release
vartik_ctest "$VARTIK_ROOT/build"

echo "Sanitized build (AddressSanitizer, UndefinedBehaviorSanitizer):"
vartik_build "$VARTIK_ROOT/build-asan" Debug -DVARTIK_SANITIZE=ON
vartik_sanitized_ctest "$VARTIK_ROOT/build-asan"
