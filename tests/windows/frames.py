#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: 2026 Vartik developers
"""Checks, in a screenshot, that frames close controls on all four sides.

    frames.py SCREENSHOT SCALE NAME=X,Y,W,H ...

X, Y, W, H are a control's place on the screen in device pixels, fractions allowed (the
layout's place times the scale). Prints one line a control; exits 1 when a side is open.
The rule is the Linux display test's: along the middle of each side, within two device pixels
of where the edge falls, a line differs from the window's colour outside the control and from
the face two layout pixels inside it. The right and bottom edges may lie up to 3 layout
pixels further out: the window grows a field or button that much so that its frame ends on
a whole pixel.
"""

import math
import os
import sys

SYSTEM_PYTHON = "/usr/bin/python3"
try:
    from PIL import Image
except ImportError:
    # Pillow is Debian's (python3-pil), for Debian's Python; a version manager's python3 may
    # come first in PATH.
    if sys.executable == SYSTEM_PYTHON:
        raise
    os.execv(SYSTEM_PYTHON, [SYSTEM_PYTHON, *sys.argv])

DIFFERENT = 40
FROM_FACE = 24
GROWTH = 3


def read_area(path, left, top, width, height):
    with Image.open(path) as screenshot:
        area = screenshot.convert("RGB").crop((left, top, left + width, top + height))
    return area.width, area.height, lambda x, y: area.getpixel((x, y))


def differs(a, b, by):
    return any(abs(p - q) >= by for p, q in zip(a, b))


def open_sides(path, scale, rect):
    x, y, w, h = rect
    growth = math.ceil(GROWTH * scale)
    margin = round(3 * scale) + growth
    left, top = round(x) - margin, round(y) - margin
    right, bottom = round(x + w) - 1 + margin, round(y + h) - 1 + margin
    width, height, at = read_area(path, left, top, right - left + 1, bottom - top + 1)
    outside = at(0, 0)
    inward = math.ceil(2 * scale)
    sides = []
    for side in ("top", "bottom", "left", "right"):
        horizontal = side in ("top", "bottom")
        length = (width if horizontal else height) - 2 * margin
        edge = {"top": margin, "left": margin, "bottom": height - margin - 1,
                "right": width - margin - 1}[side]
        lines = range(edge - 2, edge + 3)
        if side in ("bottom", "right"):
            lines = range(edge - 2, edge + growth + 3)
        towards_inside = 1 if side in ("top", "left") else -1

        def pixel(across, along):
            return at(margin + along, across) if horizontal else at(across, margin + along)

        closed = False
        for line in lines:
            span = range(length // 5, length - length // 5)
            framed = sum(1 for along in span
                         if differs(pixel(line, along), outside, DIFFERENT)
                         and differs(pixel(line, along),
                                     pixel(line + towards_inside * inward, along), FROM_FACE))
            if len(span) > 0 and framed * 10 >= len(span) * 9:
                closed = True
                break
        if not closed:
            sides.append(side)
    return sides


def main():
    path, scale = sys.argv[1], float(sys.argv[2])
    failed = False
    for argument in sys.argv[3:]:
        name, numbers = argument.split("=", 1)
        rect = tuple(float(n) for n in numbers.split(","))
        sides = open_sides(path, scale, rect)
        if sides:
            failed = True
            print(f"  {name}: open at {' '.join(sides)}")
        else:
            print(f"  {name}: closed on all four sides")
    sys.exit(1 if failed else 0)


if __name__ == "__main__":
    main()
