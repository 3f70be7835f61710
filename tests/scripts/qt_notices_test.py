#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: 2026 Vartik developers
"""Gives qt_notices.py a made-up Qt source, laid out as Qt's own, and checks the notices it
prints for each target: what of Qt they say is linked, and which third-party parts they carry.

Usage: qt_notices_test.py PATH/TO/qt_notices.py
"""

import json
import pathlib
import subprocess
import sys
import tempfile
import unittest

SCRIPT = None  # set from the command line

# Folder of a qt_attribution.json: its components' Ids. Each component's name is "Part <Id>",
# its licence file "<Id>-LICENSE", holding "Licence text of <Id>".
SOURCE = {
    "src/corelib/text": ["unicode-character-database"],
    "src/corelib/kernel": ["qeventdispatcher_cf"],
    "src/gui/opengl": ["opengl-headers"],
    "src/3rdparty/zlib": ["zlib"],
    "src/3rdparty/libjpeg": ["libjpeg"],
    "src/3rdparty/wasm": ["vera_font", "dejayvu"],
    "src/3rdparty/xcb": ["xcb-xinput"],
    "src/plugins/platforms/windows": ["windows-plugin-part"],
    "src/plugins/styles/windowsvista": ["windows-style-part"],
    "src/plugins/platforms/wasm": ["wasm-plugin-part"],
    "src/plugins/platforms/xcb": ["xcb-plugin-part"],
    "src/network/kernel": ["psl"],
}

# Each target: the line that says what is linked, the components carried (every other one of
# SOURCE must be missing), and the other target's name, which must not appear at all.
CASES = {
    "windows": (
        "Qt Core, Qt Gui, Qt Widgets, the Windows platform plugin and the Windows style,",
        {"unicode-character-database", "zlib", "windows-plugin-part", "windows-style-part"},
        "WebAssembly",
    ),
    "wasm": (
        "Qt Core, Qt Gui, Qt Widgets and the WebAssembly platform plugin,",
        {"unicode-character-database", "zlib", "opengl-headers", "wasm-plugin-part"},
        "Windows",
    ),
}


def make_source(root):
    (root / "LICENSES").mkdir()
    for name in ("LGPL-3.0-only", "GPL-3.0-only"):
        (root / "LICENSES" / f"{name}.txt").write_text(f"Text of {name}\n", encoding="utf-8")
    for folder, ids in SOURCE.items():
        (root / folder).mkdir(parents=True)
        entries = [{"Id": i, "Name": f"Part {i}", "Version": "1.0", "License": "MIT License",
                    "LicenseFile": f"{i}-LICENSE", "Copyright": f"Copyright of {i}"}
                   for i in ids]
        (root / folder / "qt_attribution.json").write_text(json.dumps(entries), encoding="utf-8")
        for i in ids:
            (root / folder / f"{i}-LICENSE").write_text(f"Licence text of {i}\n",
                                                        encoding="utf-8")


class QtNoticesTest(unittest.TestCase):
    def test_targets(self):
        with tempfile.TemporaryDirectory() as folder:
            make_source(pathlib.Path(folder))
            for target, (linked, carried, other) in CASES.items():
                with self.subTest(target):
                    run = subprocess.run([sys.executable, SCRIPT, target, folder],
                                         capture_output=True, text=True, check=True)
                    lines = run.stdout.splitlines()
                    self.assertIn(linked, lines)
                    self.assertNotIn(other, run.stdout)
                    for text in ("Qt LGPL-3.0-only", "Text of LGPL-3.0-only", "Qt GPL-3.0-only",
                                 "Text of GPL-3.0-only"):
                        self.assertIn(text, lines)
                    for ids in SOURCE.values():
                        for i in ids:
                            for text in (f"Part {i} 1.0", f"Copyright of {i}",
                                         f"Licence text of {i}"):
                                self.assertEqual(text in lines, i in carried, f"{target}: {text}")

    def test_unknown_target(self):
        run = subprocess.run([sys.executable, SCRIPT, "linux", "."], capture_output=True,
                             text=True, check=False)
        self.assertNotEqual(run.returncode, 0)
        self.assertEqual(run.stdout, "")


if __name__ == "__main__":
    SCRIPT = sys.argv.pop(1)
    unittest.main()
