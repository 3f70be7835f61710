#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: 2026 Vartik developers
"""Prints the licence notices that a program statically linked with Qt Core, Gui, Widgets and
the Windows platform plugin must carry: Qt's own licence (LGPL 3, which builds on the GPL 3) and,
for each third-party component in those parts of the Qt source, its name, version, copyright and
licence text, as the component's qt_attribution.json names them.

    qt_notices.py QT_SOURCE_FOLDER > NOTICES.txt
"""

import json
import pathlib
import sys

# The parts of the source that a Widgets program for Windows links.
LINKED = ("src/corelib", "src/gui", "src/widgets", "src/3rdparty", "src/plugins/platforms/windows",
          "src/plugins/styles")
# Bundled components of other platforms or of modules that the build leaves out.
NOT_LINKED = {"xcb", "wasm", "android", "libpsl", "dbus-ifaces", "gradle", "forkfd",
              "VulkanMemoryAllocator", "pixman"}


def attributions(source):
    for part in LINKED:
        for path in sorted((source / part).rglob("qt_attribution.json")):
            if NOT_LINKED & set(path.relative_to(source).parts):
                continue
            entries = json.loads(path.read_text(encoding="utf-8"), strict=False)
            for entry in entries if isinstance(entries, list) else [entries]:
                yield path.parent, entry


def main():
    source = pathlib.Path(sys.argv[1])
    rule = "=" * 78
    out = sys.stdout
    for name in ("LGPL-3.0-only", "GPL-3.0-only"):
        out.write(f"{rule}\nQt {name}\n{rule}\n\n")
        out.write((source / "LICENSES" / f"{name}.txt").read_text(encoding="utf-8"))
        out.write("\n")
    seen = set()
    for folder, entry in attributions(source):
        key = entry.get("Id", entry.get("Name"))
        if key in seen:
            continue
        seen.add(key)
        out.write(f"{rule}\n{entry.get('Name', key)} {entry.get('Version', '')}\n")
        out.write(f"Licence: {entry.get('License', '')}\n{rule}\n\n")
        if entry.get("Copyright"):
            out.write(f"{entry['Copyright'].strip()}\n\n")
        licence_file = entry.get("LicenseFile")
        if licence_file and (folder / licence_file).is_file():
            out.write((folder / licence_file).read_text(encoding="utf-8", errors="replace"))
            out.write("\n")


if __name__ == "__main__":
    main()
