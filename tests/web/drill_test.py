#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: 2026 Vartik developers
"""The page played as a pupil plays it, with real keys, clicks and taps, in one browser.

    drill_test.py PAGE_FOLDER SHOTS_FOLDER [chromium | tablet | webkit | firefox]

The page is served from 127.0.0.1 and played through (drill.py) in:
  chromium  headless Chromium at 1000 x 700, through the DevTools protocol, and then in two
            viewports smaller than the window at one device pixel a page pixel: 683 x 640 (a
            Chromebook's split screen) and 1000 x 557 (a short laptop window);
  tablet    headless Chromium as an Android tablet held upright, at 768 x 1024 and then at
            600 x 960, 2 device pixels a page pixel, and at 768 x 1024 at 1, with a touch
            screen: the pupil taps, types on the on-screen keyboard, and turns the tablet;
  webkit    WebKitGTK's MiniBrowser through WebKitWebDriver, on Xvfb, in a window of its own
            size and then in a viewport of 683 x 640;
  firefox   Firefox through Marionette, on Xvfb, the same two ways.
Checked in each: the page's language, title, icon and loading line; the window whole on the
page, at its size where the page has room; the entry check's message box from the keyboard
and from "Pokračuj", and how it closes; every text typed, in its field in full; an exercise
started from the entry; a wrong and a right answer and the score line, each where the window's
layout puts it (the places the Linux and Wine tests check); Esc ending the drill, after which
the page offers a new start with the focus on it. In Chromium the accessibility tree the
browser hands screen readers is read at each step too. On a failure the page's screenshot is
kept in SHOTS_FOLDER and the last lines of the page's console are printed, in every browser;
with VARTIK_TEST_SHOTS set to a folder, a screenshot of each step is kept there. Exits 1 when a
check fails, 77 (skipped) when the browser, its driver, Xvfb or Pillow is missing.
"""

import contextlib
import os
import sys
import time

sys.dont_write_bytecode = True  # nothing written into the source tree
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import drill  # noqa: E402
from webtest import chromium, image, webdriver  # noqa: E402
from webtest.server import Server  # noqa: E402
from xvfb import Display  # noqa: E402 (tests/support, put on the path by webtest.webdriver)

# Each view: its width and height in page pixels, and device pixels a page pixel.
SMALL_VIEWS = ((683, 640, 1), (1000, 557, 1))
TABLET_VIEWS = ((768, 1024, 2), (600, 960, 2), (768, 1024, 1))
DRIVERS = {"chromium": chromium.Chromium, "tablet": chromium.ChromiumTablet,
           "webkit": webdriver.WebKit, "firefox": webdriver.Firefox}


def missing(engine):
    """What the ENGINE's run needs and this machine lacks."""
    return image.MISSING + DRIVERS[engine].missing


def views(engine):
    """ENGINE's browser opened, once for each of its views: (driver, the view's name)."""
    if engine == "chromium":
        with chromium.Chromium() as page:
            yield page, "chromium"
            for width, height, scale in SMALL_VIEWS:
                page.emulate(width, height, scale)
                yield page, f"chromium-{width}x{height}"
        return
    if engine == "tablet":
        width, height, scale = TABLET_VIEWS[0]
        with chromium.ChromiumTablet(width, height, scale=scale, mobile=True) as page:
            for width, height, scale in TABLET_VIEWS:
                page.emulate(width, height, scale=scale, mobile=True)
                yield page, f"tablet-{width}@{scale}"
        return
    display = Display()
    try:
        with DRIVERS[engine](display) as page:
            yield page, engine
            width, height, _ = SMALL_VIEWS[0]
            page.set_viewport(width, height)
            yield page, f"{engine}-{width}x{height}"
    finally:
        display.close()


def main():
    folder, shots = sys.argv[1], sys.argv[2]
    engine = sys.argv[3] if len(sys.argv) > 3 else "chromium"
    lacking = missing(engine)
    if lacking:
        print(f"{engine}: missing {', '.join(lacking)}")
        return 77
    started = time.monotonic()
    server = Server(folder)
    try:
        with contextlib.closing(views(engine)) as opened:
            for page, tag in opened:
                page.navigate(server.url + "vartik.html")
                try:
                    drill.check_page(page, server.url)
                    drill.play(drill.Drill(page, shots, tag))
                except drill.Failure as failure:
                    print(f"FAIL: {failure}")
                    return 1
    finally:
        server.close()
    print(f"PASS ({engine}, {time.monotonic() - started:.0f} s)")
    return 0


if __name__ == "__main__":
    sys.exit(main())
