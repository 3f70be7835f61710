#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test. Exits non-zero on any failure.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"

vartik_ensure_packages "${VARTIK_BUILD_PACKAGES[@]}" libgtest-dev
vartik_build "$VARTIK_ROOT/build" Release
# Window tests run without a display.
export QT_QPA_PLATFORM=offscreen
ctest --test-dir "$VARTIK_ROOT/build" --output-on-failure --parallel "$(nproc)"
