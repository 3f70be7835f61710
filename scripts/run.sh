#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: 2026 Vartik developers
# Installs what is missing, builds in Release, and starts the program.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"

vartik_ensure_packages "${VARTIK_BUILD_PACKAGES[@]}"
vartik_build "$VARTIK_ROOT/build-release" Release -DVARTIK_BUILD_TESTS=OFF
program="$VARTIK_ROOT/build-release/ui/vartik"
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ] && [ -z "${QT_QPA_PLATFORM:-}" ]; then
  echo "vartik: no display (DISPLAY and WAYLAND_DISPLAY are unset); start it from a desktop session or under xvfb-run." >&2
  exit 1
fi
exec "$program"
