# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: 2026 Vartik developers
# Sourced by the scripts that run Windows programs under Wine: makes a Wine prefix (a Windows
# installation in a folder) of the caller's, never the user's ~/.wine.
# shellcheck shell=bash

# The fonts a Windows program asks for by name, mapped to Debian's metric-compatible Liberation
# fonts: without them Wine draws Arial and the dialog font in a serif fallback. Arial Black has no
# twin; the window's style sheet names the fallback it takes on Linux too.
vartik_wine_font_replacements() {
  cat <<'REG'
Windows Registry Editor Version 5.00

[HKEY_CURRENT_USER\Software\Wine\Fonts\Replacements]
"Arial"="Liberation Sans"
"Helvetica"="Liberation Sans"
"MS Sans Serif"="Liberation Sans"
"MS Shell Dlg"="Liberation Sans"
"MS Shell Dlg 2"="Liberation Sans"
"Segoe UI"="Liberation Sans"
"Tahoma"="Liberation Sans"
"Times New Roman"="Liberation Serif"
"Courier New"="Liberation Mono"
REG
}

# vartik_wine_prefix_new FOLDER: a new 64-bit prefix in FOLDER (which must not exist or be
# empty), booted and with the font replacements; exports WINEPREFIX and leaves its wineserver
# running for the programs to come (vartik_wine_prefix_end stops it).
vartik_wine_prefix_new() {
  export WINEPREFIX=$1 WINEARCH=win64 WINEDEBUG=-all
  vartik_wine_prefix_made=$1
  # No download offers for .NET (mono) and the HTML engine (gecko): the program needs neither.
  export WINEDLLOVERRIDES="mscoree,mshtml="
  mkdir -p "$WINEPREFIX"
  wine wineboot --init >/dev/null 2>&1
  vartik_wine_font_replacements >"$WINEPREFIX/fonts.reg"
  wine regedit /S "$(winepath -w "$WINEPREFIX/fonts.reg")" >/dev/null 2>&1
  rm "$WINEPREFIX/fonts.reg"
  # The server writes the registry to the disk as it ends.
  wineserver -k >/dev/null 2>&1 || true
  wineserver -w >/dev/null 2>&1 || true
  # A persistent server and Wine's services, started now with their output going nowhere: started
  # by the first program instead, they would hold its output pipe open, and CTest would wait.
  wineserver -p >/dev/null 2>&1
  wine wineboot >/dev/null 2>&1
}

# vartik_wine_prefix_end: stops the programs and server of the prefix that vartik_wine_prefix_new
# made, if it made one (never a prefix the user's environment names); the caller removes the
# folder.
vartik_wine_prefix_end() {
  [ -n "${vartik_wine_prefix_made:-}" ] && [ "${WINEPREFIX:-}" = "$vartik_wine_prefix_made" ] ||
    return 0
  wineserver -k >/dev/null 2>&1 || true
  wineserver -w >/dev/null 2>&1 || true
}

# vartik_wine_test TOOL...: the start of a test that runs a Windows program under Wine on a
# display of its own. Brings in the display session's helpers (x_session.sh, whose variables
# stay the script's: it declares none local); skips the test (77) unless an X server, xdotool,
# Wine, openbox and the TOOLs are there; and marks everything started from here on, Wine's
# server and services included, so that the cleanup finds them all, once the prefix's server
# has been stopped.
vartik_wine_test() {
  # shellcheck source=tests/support/x_session.sh
  source "$(dirname "${BASH_SOURCE[0]}")/../support/x_session.sh"
  require_tools Xvfb xdotool wine openbox "$@"
  export "${marker?}"
  trap 'vartik_wine_prefix_end; cleanup' EXIT
}
