#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: 2026 Vartik developers
"""A touch screen reader's round of the drill (reader.py) in headless Chromium.

    touch_reader_test.py PAGE_FOLDER SHOTS_FOLDER [chromium | tablet]

The page is served from 127.0.0.1 and opened in headless Chromium at 1000 x 700 (chromium), or
as an Android tablet held upright, 768 x 1024 at 2 device pixels a page pixel (tablet). The
pupil's double taps come as VoiceOver and TalkBack deliver them, through the DevTools protocol:
a click dispatched on the layer's element itself (element.click()), with no pointer and no hit
test, and a field so activated also takes the page's focus (element.focus()); the on-screen
keyboard's text is inserted into the focused element (Input.insertText), its Backspace and a
hardware keyboard's Tab are keys. Each step is checked against the window as drawn and against
what the program reported of its controls. Every step is played and reported; exits 1 when one
failed, 77 (skipped) when Chromium or Pillow is missing. A failure's screenshot is kept in
SHOTS_FOLDER.
"""

import contextlib
import os
import sys
import time

sys.dont_write_bytecode = True  # nothing written into the source tree
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import drill  # noqa: E402
import drill_test  # noqa: E402 (what each browser needs)
import reader  # noqa: E402
from webtest import chromium  # noqa: E402
from webtest.server import Server  # noqa: E402

DRIVERS = {"chromium": (chromium.Chromium, {}),
           "tablet": (chromium.ChromiumTablet,
                      {"width": 768, "height": 1024, "scale": 2, "mobile": True})}


class TouchReader(reader.Reader):
    """VoiceOver's or TalkBack's double tap, and the on-screen keyboard, in Chromium's PAGE."""

    name = "the touch screen reader"

    def __init__(self, page):
        self.page = page

    def activate(self, kind, name):
        done = self.page.evaluate(
            f"(e => !!e && (e.click(), e.tagName === 'INPUT' && e.focus(), true))"
            f"({reader.element(kind, name)})")
        return None if done else f"no {kind} {name!r} in the page's layer"

    def type(self, text):
        for character in text:
            self.page.call("Input.insertText", text=character)

    def erase(self):
        for _ in range(drill.ERASE):
            self.page.key("Backspace")

    def key(self, name):
        self.page.key(name)


def main():
    folder, shots = sys.argv[1], sys.argv[2]
    engine = sys.argv[3] if len(sys.argv) > 3 else "chromium"
    lacking = drill_test.missing(engine)
    if lacking:
        print(f"{engine}: missing {', '.join(lacking)}")
        return 77
    driver, options = DRIVERS[engine]
    started = time.monotonic()
    with contextlib.closing(Server(folder)) as server, driver(**options) as page:
        page.navigate(server.url + "vartik.html")
        results = reader.play(drill.Drill(page, shots, f"reader-{engine}"), TouchReader(page))
    return reader.summary(results, engine, started)


if __name__ == "__main__":
    sys.exit(main())
