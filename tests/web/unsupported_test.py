#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: 2026 Vartik developers
"""The page in a browser that cannot run the program: it says why, wholly in Czech.

    unsupported_test.py PAGE_FOLDER

Headless Firefox has no WebGL here; with WebAssembly switched off in its settings it has
neither. In each case the page's line must name what is missing, in Czech, with nothing of
the browser's own (English) error in it, and the program must not have started. Exits 1 when
a check fails, 77 (skipped) when Firefox is missing.
"""

import os
import sys

sys.dont_write_bytecode = True  # nothing written into the source tree
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from webtest import webdriver  # noqa: E402
from webtest.server import Server  # noqa: E402

# (what is missing, Firefox's settings, words the page's line must hold)
CASES = [
    ("WebGL", {}, "nemá zapnutou grafiku WebGL"),
    ("WebAssembly", {"javascript.options.wasm": False}, "neumí spouštět programy WebAssembly"),
]
ENGLISH = ("Error", "error", "not supported", "failed", "WebGL is")


def main():
    folder = sys.argv[1]
    if not webdriver.FIREFOX:
        print("firefox-esr not found (Debian: firefox-esr)")
        return 77
    server = Server(folder)
    failures = []
    try:
        for missing, preferences, words in CASES:
            with webdriver.Firefox(None, headless=True, preferences=preferences.items()) as page:
                page.navigate(server.url + "vartik.html")
                line = page.wait_for("(s => !s.hidden && !s.textContent.includes('načítá')"
                                     " && s.textContent)(document.getElementById('status'))",
                                     timeout=60) or ""
                print(f"Without {missing}: {line!r}")
                if words not in line:
                    failures.append(f"without {missing} the page says {line!r}")
                failures.extend(f"without {missing} the page's line holds {english!r}"
                                for english in ENGLISH if english in line)
                if page.evaluate("typeof Module !== 'undefined' && !!Module.calledRun"):
                    failures.append(f"without {missing} the program started")
    finally:
        server.close()
    for failure in failures:
        print(f"FAIL: {failure}")
    if failures:
        return 1
    print("PASS")
    return 0


if __name__ == "__main__":
    sys.exit(main())
