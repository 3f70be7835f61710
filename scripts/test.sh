#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: 2026 Vartik developers
# Installs what is missing, builds, and runs every test: a Release build, then the same
# tests under AddressSanitizer and UndefinedBehaviorSanitizer, then a short fuzzing run of
# each fuzz target (VARTIK_FUZZ_SECONDS each, 20 unless set). Exits non-zero on any failure.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"

# clang-14 and its runtimes (libclang-rt-14-dev) bring libFuzzer; Qt's private headers stand in
# for a screen reader in the accessibility tests; the display tests run the window and the
# built program on Xvfb, also for Orca (see lib.sh).
vartik_ensure_packages "${VARTIK_BUILD_PACKAGES[@]}" "${VARTIK_PACKAGE_TEST_PACKAGES[@]}" \
  "${VARTIK_DISPLAY_TEST_PACKAGES[@]}" "${VARTIK_SCREEN_READER_PACKAGES[@]}" libgtest-dev \
  clang-14 libclang-rt-14-dev qt6-base-private-dev libxcb1-dev
# Window tests run without a display.
export QT_QPA_PLATFORM=offscreen

echo "Licences (reuse lint):"
reuse --root "$VARTIK_ROOT" lint --quiet || {
  reuse --root "$VARTIK_ROOT" lint | tail -n 30 >&2
  exit 1
}
echo "every file names its copyright and licence"

vartik_build "$VARTIK_ROOT/build" Release
vartik_ctest "$VARTIK_ROOT/build"

echo "Sanitized build (AddressSanitizer, UndefinedBehaviorSanitizer):"
vartik_build "$VARTIK_ROOT/build-asan" Debug -DVARTIK_SANITIZE=ON
vartik_sanitized_ctest "$VARTIK_ROOT/build-asan"

echo "Fuzzing, ${VARTIK_FUZZ_SECONDS:-20} s per target:"
vartik_build "$VARTIK_ROOT/build-fuzz" RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++-14 \
  -DVARTIK_SANITIZE=ON -DVARTIK_FUZZ=ON -DVARTIK_BUILD_TESTS=OFF -DVARTIK_BUILD_UI=OFF
vartik_fuzz "$VARTIK_ROOT/build-fuzz" "${VARTIK_FUZZ_SECONDS:-20}"
