#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: 2026 Vartik developers
# Installs the MSI under Wine as an administrator's deployment would (msiexec /qn), in a Wine
# prefix of its own on a virtual X display of its own: the files land in Program Files\Vartik,
# the Start menu has "Vartik", Apps and Programs lists it with its version, the installed
# program opens its window; a newer version replaces it; uninstalling leaves nothing of it.
#
#   msi_test.sh MSI WXS
#
# WXS is the staged package source, from which the test makes the newer version with wixl.
# Exits 1 when a check fails, 77 (skipped) when a tool is missing.
set -euo pipefail

msi=$(realpath "${1:?path of the MSI}")
wxs=$(realpath "${2:?path of the staged .wxs}")
# shellcheck source=tests/windows/wine_prefix.sh
source "$(dirname "${BASH_SOURCE[0]}")/wine_prefix.sh"
vartik_wine_test wixl msiinfo

start_display 1024x768x24
openbox >"$work/openbox.log" 2>&1 &
helper_pids+=($!)
vartik_wine_prefix_new "$work/wine"
drive_c="$WINEPREFIX/drive_c"
installed="$drive_c/Program Files/Vartik"

# msiexec ARGUMENTS...: Windows Installer without its user interface, as a deployment runs it.
msiexec() {
  wine msiexec "$@" /qn >"$work/msiexec.log" 2>&1 || fail "msiexec $* failed: $(cat "$work/msiexec.log")"
}

# uninstall_entries: "name version" of each program that Apps and Programs lists as Vartik.
uninstall_entries() {
  wine reg query 'HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall' /s 2>/dev/null |
    tr -d '\r' | awk '/^HKEY/ { name = ""; version = "" } /DisplayName/ { name = $NF }
      /DisplayVersion/ { version = $NF; if (name == "Vartik") print name, version }'
}

shortcuts() {
  find "$drive_c" -path '*Start Menu/Programs/*' -iname 'vartik*.lnk'
}

version=$(msiinfo export "$msi" Property | awk '$1 == "ProductVersion" { print $2 }' | tr -d '\r')

echo "msiexec /i installs Vartik $version"
msiexec /i "$(winepath -w "$msi")"
[ -f "$installed/vartik.exe" ] || fail "no vartik.exe in Program Files\\Vartik"
[ -s "$installed/LICENSES.txt" ] || fail "no licence texts in Program Files\\Vartik"
grep -q "GPL-3.0-or-later" "$installed/LICENSES.txt" ||
  fail "LICENSES.txt names not Vartik's licence"
[ -n "$(shortcuts)" ] || fail "no Vartik shortcut in the Start menu"
[ "$(uninstall_entries)" = "Vartik $version" ] ||
  fail "Apps and Programs lists \"$(uninstall_entries)\", not \"Vartik $version\""

echo "The installed program starts from its Program Files path"
wine "C:\\Program Files\\Vartik\\vartik.exe" >"$work/program.log" 2>&1 &
program_pid=$!
within 600 program_window || fail "the installed program showed no window: $(cat "$work/program.log")"
xdotool windowfocus --sync "$window" key Escape
within 100 program_ended || fail "Esc did not end the installed program"
wait "$program_pid" || fail "the installed program ended with an error"
program_pid=

echo "A newer version replaces it"
newer="$work/stage/vartik-newer.msi"
mkdir -p "$work/stage"
cp -r "$(dirname "$wxs")/." "$work/stage/"
newer_version="${version%.*}.$((${version##*.} + 1))"
wixl --arch x64 -D Version="$newer_version" -D Manufacturer=Test -D Description=Test \
  -o "$newer" "$work/stage/$(basename "$wxs")"
msiexec /i "$(winepath -w "$newer")"
[ "$(uninstall_entries)" = "Vartik $newer_version" ] ||
  fail "after the newer version, Apps and Programs lists \"$(uninstall_entries)\""
[ -f "$installed/vartik.exe" ] || fail "the newer version left no vartik.exe"

echo "msiexec /x removes it, and nothing of it is left"
msiexec /x "$(winepath -w "$newer")"
[ ! -e "$installed" ] || fail "Program Files\\Vartik is still there: $(ls -A "$installed")"
[ -z "$(shortcuts)" ] || fail "the Start menu still has $(shortcuts)"
[ -z "$(uninstall_entries)" ] || fail "Apps and Programs still lists $(uninstall_entries)"
echo "PASS"
