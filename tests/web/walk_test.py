#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: 2026 Vartik developers
"""A seeded random walk through the page (walk.py) in headless Chromium.

    walk_test.py PAGE_FOLDER SHOTS_FOLDER [chromium | tablet]

chromium walks with keys, mouse clicks, a screen reader's presses and moves of the focus, an
on-screen keyboard's text and resized viewports, at one device pixel a CSS pixel and some at
two; tablet as an Android tablet: taps, the on-screen keyboard's text and a hardware
keyboard's keys, turned and resized. After every step the walk checks what must always hold;
at intervals it collects the page's garbage and samples the JS heap and the page's elements,
and over the walk neither may grow beyond a small bound. VARTIK_WALK_SEED sets the seed (by
default a fixed one a browser), VARTIK_WALK_STEPS the number of steps. A failure prints the
seed, the step, what failed, the page's state and the steps that led there, keeps a
screenshot in SHOTS_FOLDER and the console's last lines. Exits 1 on a failure, 77 (skipped)
without Chromium or Pillow.
"""

import os
import sys
import time

sys.dont_write_bytecode = True  # nothing written into the source tree
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import walk  # noqa: E402
from webtest import chromium, image  # noqa: E402
from webtest.server import Server  # noqa: E402

# Each browser's seed and steps by default, and its views (walk.py).
RUNS = {"chromium": (1, 600, chromium.Chromium, walk.DESK_VIEWS),
        "tablet": (2, 400, chromium.ChromiumTablet, walk.TABLET_VIEWS)}
SAMPLE_EVERY = 100
# How much the JS heap and the page's elements may grow over the walk: the layer's elements
# come and go with the controls on show, and the heap breathes by a few tens of kilobytes.
MOST_HEAP_GROWTH = 512 * 1024
MOST_NODE_GROWTH = 40


def main():
    folder, shots = sys.argv[1], sys.argv[2]
    engine = sys.argv[3] if len(sys.argv) > 3 else "chromium"
    seed, steps, driver, views = RUNS[engine]
    lacking = ([] if image.PILLOW else ["Pillow (Debian: python3-pil)"]) + driver.missing
    if lacking:
        print(f"missing {', '.join(lacking)}")
        return 77
    seed = int(os.environ.get("VARTIK_WALK_SEED", seed))
    steps = int(os.environ.get("VARTIK_WALK_STEPS", steps))
    replay = f"replay: VARTIK_WALK_SEED={seed} VARTIK_WALK_STEPS={{}} {' '.join(sys.argv)}"
    started = time.monotonic()
    server = Server(folder)
    try:
        width, height, scale = views[0]
        with driver(width, height, scale=scale, mobile=driver.can_tap) as page:
            walked = walk.Walk(page, server.url, seed, shots, views)
            try:
                walked.run(steps, SAMPLE_EVERY)
            except walk.Fault as fault:
                print(f"FAIL: {fault}\n{replay.format(walked.step)}")
                return 1
    finally:
        server.close()
    seconds = time.monotonic() - started
    seen = walked.seen
    print(f"seed {seed}: {steps} steps in {seconds:.0f} s, {seen['problems']} problems dealt,"
          f" {seen['judged']} answers judged, {seen['boxes']} boxes, {seen['ends']} ends,"
          f" the drawing compared {seen['drawn']} times")
    for load, step, heap, nodes in walked.samples:
        print(f"  load {load}, step {step}: {heap / 1024:.0f} KiB of JS heap, {nodes} elements")
    growth = walked.growth()
    if growth is None:
        print(f"FAIL: no stretch of the walk long enough to sample twice\n{replay.format(steps)}")
        return 1
    over, heap, nodes = growth
    print(f"over {over} steps in one load the heap grew {heap / 1024:.0f} KiB and the page"
          f" {nodes} elements at most")
    if heap > MOST_HEAP_GROWTH or nodes > MOST_NODE_GROWTH:
        print(f"FAIL: the page grows as it is used\n{replay.format(steps)}")
        return 1
    print(f"PASS ({engine}, {seconds:.0f} s)")
    return 0


if __name__ == "__main__":
    sys.exit(main())
