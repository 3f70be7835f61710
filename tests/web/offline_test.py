#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: 2026 Vartik developers
"""The page played with no network, after one visit, as in a classroom whose connection is
gone.

    offline_test.py PAGE_FOLDER SHOTS_FOLDER [chromium | webkit | firefox]

The page is opened once and left when its service worker has taken its version in. Then the
network goes: in Chromium the browser's own offline switch (DevTools' network conditions, for
the page and for its worker, whose fetches are its own), in WebKit and Firefox the server
stopped. A file the worker does not keep (LICENSES.txt) must then fail to come, which shows
that the cut holds; the page is loaded again, must come from the worker, and the whole drill
is played on it (drill.py), once, in the browser's first view. Exits 1 when a check fails, 77
(skipped) when the browser, its driver, Xvfb or Pillow is missing.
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

DRIVERS = {"chromium": chromium.Chromium, "webkit": webdriver.WebKit,
           "firefox": webdriver.Firefox}
# The worker has taken the version in and serves from it.
KEPT = ("navigator.serviceWorker.getRegistration()"
        ".then(r => r?.active?.state === 'activated')")
UNKEPT = "fetch('LICENSES.txt').then(r => `${r.status} from the server`, () => null)"


@contextlib.contextmanager
def browser(engine):
    if engine == "chromium":
        with chromium.Chromium() as page:
            yield page
        return
    with Display() as display, DRIVERS[engine](display) as page:
        yield page


def cut(engine, page, server):
    if engine == "chromium":
        page.set_offline(True)
    else:
        server.close()


def main():
    folder, shots = sys.argv[1], sys.argv[2]
    engine = sys.argv[3] if len(sys.argv) > 3 else "chromium"
    lacking = image.MISSING + DRIVERS[engine].missing
    if lacking:
        print(f"{engine}: missing {', '.join(lacking)}")
        return 77
    started = time.monotonic()
    server = Server(folder)
    url = server.url + "vartik.html"
    try:
        with browser(engine) as page:
            page.navigate(url)
            if not page.wait_for(KEPT, timeout=60):
                print("FAIL: the page's service worker never took the page in")
                return 1
            print(f"Kept after one visit ({time.monotonic() - started:.1f} s); the network cut")
            cut(engine, page, server)
            leak = page.evaluate(UNKEPT)
            if leak:
                print(f"FAIL: with the network cut, LICENSES.txt still came ({leak})")
                return 1
            page.navigate(url)
            if not page.evaluate("!!navigator.serviceWorker.controller"):
                print("FAIL: loaded again offline, the page is not its worker's")
                return 1
            try:
                drill.play(drill.Drill(page, shots, f"offline-{engine}"))
            except drill.Failure as failure:
                print(f"FAIL: offline: {failure}")
                return 1
    finally:
        with contextlib.suppress(OSError):
            server.close()
    print(f"PASS ({engine}, {time.monotonic() - started:.0f} s)")
    return 0


if __name__ == "__main__":
    sys.exit(main())
