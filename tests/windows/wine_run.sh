#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: 2026 Vartik developers
# Runs a Windows program under Wine with its exit code; CTest's emulator for the Windows build.
# The caller (scripts/windows.sh) provides the prefix and the display.
set -euo pipefail
: "${WINEPREFIX:?no Wine prefix: run the Windows tests through scripts/windows.sh}"
export WINEDEBUG=${WINEDEBUG:--all}
# Qt's messages to standard error rather than to Windows' debugger channel, which Wine hides.
export WINEQT_FORCE_STDERR_LOGGING=1
exec wine "$@"
