#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: 2026 Vartik developers
"""The window drawn whole at every size the page fits it to, in headless Chromium.

    fit_test.py PAGE_FOLDER SHOTS_FOLDER

The page is opened afresh in each viewport of the table below, at its pixel ratio, as a pupil's
browser opens it; the window's first screen is compared with its drawing at full size, resized
to the same size. The measure is the root mean square difference of the two pictures, each
slightly blurred (so that resampling alone does not count), on a scale of 0 (alike) to 1: a
window drawn whole at a smaller size comes to about 0.03, one cut off or drawn in pieces to
0.1. Prints a row a viewport; exits 1 when a window is not whole (its picture is kept in
SHOTS_FOLDER), 77 (skipped) when Chromium or Pillow is missing.
"""

import os
import sys
import time

sys.dont_write_bytecode = True  # nothing written into the source tree
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import drill  # noqa: E402
from webtest import chromium, image  # noqa: E402
from webtest.server import Server  # noqa: E402

# Viewports (page pixels) and pixel ratios as pupils' screens have them.
VIEWPORTS = (
    (683, 640, 1, "a Chromebook in split view, half a 1366-pixel screen"),
    (1000, 557, 1, "a short laptop window"),
    (768, 1024, 1, "a narrow window, a tablet at 1x"),
    (800, 480, 1, "a small laptop"),
    (600, 900, 1, "the narrowest the page fits, at 1x"),
    (1366, 600, 1, "a laptop's browser window, full width"),
    (911, 540, 1.25, "a laptop at 125 %"),
    (683, 640, 1.25, "split view at 125 %"),
    (768, 1024, 1.5, "an Android tablet"),
    (600, 960, 1.5, "a small Android tablet"),
    (768, 1024, 2, "an iPad held upright"),
    (600, 960, 2, "a small tablet"),
    (1024, 768, 3, "a phone-class screen turned sideways"),
)
# Whole windows measure 0.045 and less (the most at 1.25), cut ones 0.1 and more.
MOST = 0.07
BLUR = 1.0  # device pixels


def difference(picture, reference):
    """How far PICTURE is from REFERENCE resized to its size: 0 to 1."""
    from PIL import Image, ImageChops, ImageFilter, ImageStat

    resized = reference.resize(picture.size, Image.Resampling.LANCZOS)
    blurred = [image.filter(ImageFilter.GaussianBlur(BLUR)) for image in (picture, resized)]
    squares = ImageStat.Stat(ImageChops.difference(*blurred)).sum2
    pixels = picture.size[0] * picture.size[1]
    return (sum(squares) / (3 * pixels)) ** 0.5 / 255


def first_screen(page, url):
    """The window's first screen in PAGE as a picture of the canvas in device pixels, the scale
    the page shows the window at, and the canvas's pixels a pixel of the window."""
    page.navigate(url)
    if not page.wait_for("document.getElementById('status').hidden", timeout=120):
        raise drill.Failure("the program did not start")
    check = drill.Drill(page, "", "fit")
    drill.placed(check)
    if not check.within(60, lambda: check.painted(drill.BLUE, check.window.heading, least=500)):
        raise drill.Failure("the window's heading was never drawn")
    time.sleep(0.5)  # the rest of the first frame
    drawn = page.evaluate("document.getElementById('screen').width") / check.window.size[0]
    return check.capture((0, 0) + check.window.size).picture, check.scale, drawn


def main():
    folder, shots = sys.argv[1], sys.argv[2]
    if not chromium.CHROMIUM or not image.PILLOW:
        print("missing chromium (Debian: chromium) or Pillow (Debian: python3-pil)")
        return 77
    server = Server(folder)
    url = server.url + "vartik.html"
    failures = []
    try:
        with chromium.Chromium() as page:
            reference, _, _ = first_screen(page, url)
            print("viewport and pixel ratio, the page's scale, the canvas's pixels a pixel of the"
                  " window, the difference")
            for width, height, ratio, what in VIEWPORTS:
                page.emulate(width, height, scale=ratio)
                picture, scale, drawn = first_screen(page, url)
                measured = difference(picture, reference)
                verdict = "whole" if measured <= MOST else "NOT WHOLE"
                print(f"{width:>5} x {height:<4} @{ratio:<4g} {scale:6.3f} {drawn:6.3f}"
                      f" {measured:6.3f}  {verdict}: {what}")
                if measured > MOST:
                    os.makedirs(shots, exist_ok=True)
                    path = os.path.join(shots, f"fit-{width}x{height}@{ratio:g}.png")
                    picture.save(path)
                    failures.append(f"{width} x {height} at {ratio:g} ({path})")
    except drill.Failure as failure:
        print(f"FAIL: {failure}")
        return 1
    finally:
        server.close()
    if failures:
        print(f"FAIL: the window is not drawn whole in {', '.join(failures)}")
        return 1
    print("PASS")
    return 0


if __name__ == "__main__":
    sys.exit(main())
