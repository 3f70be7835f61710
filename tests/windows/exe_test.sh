#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: 2026 Vartik developers
# Checks vartik.exe as Windows will meet it, without running it: a GUI program (no console
# window) that imports Windows' own DLLs alone, so the one file is the whole program; its icon,
# its version for the file's properties, and a manifest with per-monitor DPI awareness and the
# Windows 10/11 compatibility entry.
#
#   exe_test.sh VARTIK_EXE OBJDUMP ICO VERSION
#
# Exits 1 when a check fails, 77 (skipped) when wrestool (icoutils) is missing.
set -euo pipefail

exe=${1:?path of vartik.exe}
objdump=${2:?the MinGW objdump}
ico=${3:?the icon the program should carry}
version=${4:?the version it should carry}
if ! command -v wrestool >/dev/null || ! command -v compare >/dev/null; then
  echo "skipped: wrestool or compare is missing (Debian: icoutils, imagemagick)"
  exit 77
fi
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failed=0
fail() {
  echo "FAIL: $*"
  failed=1
}

"$objdump" -p "$exe" >"$work/headers"
grep -Eq '^Subsystem[[:space:]]+0+2[[:space:]]+\(Windows GUI\)' "$work/headers" ||
  fail "not a GUI program: $(grep '^Subsystem' "$work/headers")"

# The DLLs of Windows itself that Qt and MinGW's runtime call; anything else would have to ship
# beside the .exe.
system_dlls='ADVAPI32 AUTHZ COMDLG32 D2D1 D3D11 D3D12 D3D9 DWMAPI DWRITE DXGI GDI32 IMM32 KERNEL32
  MPR MSVCRT NETAPI32 OLE32 OLEAUT32 SETUPAPI SHELL32 SHLWAPI UIAUTOMATIONCORE USER32 USERENV
  SHCORE UXTHEME VERSION WINMM WS2_32 WTSAPI32 API-MS-WIN-CORE-.*'
echo "Imports:"
while read -r dll; do
  echo "  $dll"
  name=$(echo "${dll%.[dD][lL][lL]}" | tr '[:lower:]' '[:upper:]')
  known=
  for system in $system_dlls; do
    [[ "$name" =~ ^${system}$ ]] && known=yes
  done
  [ -n "$known" ] || fail "imports $dll, which is not part of Windows"
done < <(awk '/DLL Name:/ { print $3 }' "$work/headers")

wrestool -l "$exe" >"$work/resources"
for type in 14 16 24; do
  grep -q -- "--type=$type " "$work/resources" ||
    fail "no resource of type $type (14 icon, 16 version, 24 manifest): $(cat "$work/resources")"
done

# The icon as Explorer reads it: the same sizes, pixel for pixel, as the file in data/.
wrestool -x --type=14 "$exe" >"$work/shipped.ico" 2>/dev/null || true
cp "$ico" "$work/expected.ico"
for name in shipped expected; do
  identify -format '%wx%h\n' "$work/$name.ico" >"$work/$name.sizes" 2>/dev/null || true
  convert "$work/$name.ico" -background none -append "png:$work/$name.png" 2>/dev/null || true
done
if ! cmp -s "$work/shipped.sizes" "$work/expected.sizes" ||
  [ "$(compare -metric AE "$work/shipped.png" "$work/expected.png" null: 2>&1)" != 0 ]; then
  fail "the icon is not the one of $ico"
fi

# Its strings are UTF-16, as Windows keeps them.
wrestool -x --type=16 --raw "$exe" | strings -el >"$work/version.txt"
for text in FileDescription ProductName CompanyName FileVersion Vartik "$version"; do
  grep -qxF "$text" "$work/version.txt" || fail "the version resource has no \"$text\""
done

wrestool -x --type=24 --raw "$exe" >"$work/manifest.xml"
grep -q '<dpiAwareness[^>]*>PerMonitorV2</dpiAwareness>' "$work/manifest.xml" ||
  fail "the manifest asks for no per-monitor DPI awareness (v2)"
grep -q '8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a' "$work/manifest.xml" ||
  fail "the manifest does not say the program is made for Windows 10 and 11"

echo "Size: $(stat -c %s "$exe") bytes"
[ "$failed" -eq 0 ] && echo PASS
exit "$failed"
