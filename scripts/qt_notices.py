#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: 2026 Vartik developers
"""Prints the licence notices that a program statically linked with Qt Core, Gui, Widgets and
the platform plugin of TARGET (windows or wasm), as this project builds that Qt, must carry: what
of Qt it links, Qt's own licence (LGPL 3, which builds on the GPL 3) and, for each third-party
component in those parts of the Qt source, its name, version, copyright and licence text, as the
component's qt_attribution.json names them.

    qt_notices.py TARGET QT_SOURCE_FOLDER > NOTICES.txt
"""

import json
import pathlib
import sys

# The parts of the source that a Widgets program links on every target.
LINKED = ("src/corelib", "src/gui", "src/widgets", "src/3rdparty")
# What each target's Qt links besides: its platform plugin, on Windows the style the program
# wears there; and, by Id, the components of those parts that only the other target links
# (the Windows Qt is built without OpenGL, the web's draws with it).
TARGETS = {
    "windows": {
        "linked": "Qt Core, Qt Gui, Qt Widgets, the Windows platform plugin and the Windows style",
        "parts": ("src/plugins/platforms/windows", "src/plugins/styles/windowsvista"),
        "left_out": {"opengl-headers", "opengl-es2-headers"},
    },
    "wasm": {
        "linked": "Qt Core, Qt Gui, Qt Widgets and the WebAssembly platform plugin",
        "parts": ("src/plugins/platforms/wasm",),
        "left_out": set(),
    },
}
# Components, by Id, of those parts that neither Qt links: other platforms' (macOS, X11,
# Android, Unix processes, ARM), other modules' (Qt Network, Vulkan), what qt_build.sh turns
# off (JPEG, Markdown), and the web platform's own fonts, which web_qt.sh cuts from its source.
LEFT_OUT = {"qeventdispatcher_cf", "xcb-xinput", "android-native-style", "android-gradle-wrapper",
            "forkfd", "pixman", "libpsl", "VulkanMemoryAllocator", "vulkan-xml-spec", "libjpeg",
            "md4c", "vera_font", "dejayvu"}


def attributions(source, target):
    left_out = LEFT_OUT | TARGETS[target]["left_out"]
    for part in LINKED + TARGETS[target]["parts"]:
        for path in sorted((source / part).rglob("qt_attribution.json")):
            entries = json.loads(path.read_text(encoding="utf-8"), strict=False)
            for entry in entries if isinstance(entries, list) else [entries]:
                if entry.get("Id") not in left_out:
                    yield path.parent, entry


def main():
    if len(sys.argv) != 3 or sys.argv[1] not in TARGETS:
        sys.exit(f"usage: qt_notices.py {{{','.join(TARGETS)}}} QT_SOURCE_FOLDER")
    target, source = sys.argv[1], pathlib.Path(sys.argv[2])
    rule = "=" * 78
    out = sys.stdout
    out.write(f"{rule}\nWhat of Qt is linked\n{rule}\n\n")
    out.write(f"{TARGETS[target]['linked']},\nwith the third-party parts they bundle, whose notices"
              " follow Qt's licence.\n\n")
    for name in ("LGPL-3.0-only", "GPL-3.0-only"):
        out.write(f"{rule}\nQt {name}\n{rule}\n\n")
        out.write((source / "LICENSES" / f"{name}.txt").read_text(encoding="utf-8"))
        out.write("\n")
    seen = set()
    for folder, entry in attributions(source, target):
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
