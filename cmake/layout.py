#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: 2026 Vartik developers
"""Reads the places of the window and its controls from the window's form (a Qt Designer .ui
file, however it is indented) and writes them into a folder, each file only when its text
changes, so that a new configure rebuilds nothing:

    vartik_layout.h  one constexpr QRect a control, named as in the form (vartik::layout::Edit1);
    layout.txt       "NAME X Y WIDTH HEIGHT", one line a control.

The form's own widget comes first and gives the window: its client area's size, and where its
frame starts. Prints that size, "WIDTH HEIGHT", for cmake/layout.cmake.

    layout.py FORM FOLDER
"""

import pathlib
import re
import sys
import xml.etree.ElementTree as ElementTree

FIELDS = ("x", "y", "width", "height")

HEADER = """\
// Generated from ui/u_vartik.ui by cmake/layout.cmake; x, y, width, height.
#pragma once

#include <QRect>

namespace vartik::layout {{
{rects}}}  // namespace vartik::layout
"""

TABLE = """\
# Generated from ui/u_vartik.ui by cmake/layout.cmake: name x y width height
{rows}"""


def places(form):
    """(is it the form's own widget, name, [x, y, width, height]) of each widget with a
    geometry, in the form's order."""
    try:
        window = ElementTree.parse(form).getroot().find("widget")
    except ElementTree.ParseError as error:
        sys.exit(f"{form}: {error}")
    for widget in [] if window is None else window.iter("widget"):
        rect = widget.find("property[@name='geometry']/rect")
        if rect is None:
            continue
        name = widget.get("name", "")
        numbers = [rect.findtext(field, "").strip() for field in FIELDS]
        if not name.isidentifier() or not all(re.fullmatch("-?[0-9]+", n) for n in numbers):
            sys.exit(f"{form}: the widget {name!r} has no name or whole-number geometry")
        yield widget is window, name, [int(n) for n in numbers]


def write(path, text):
    if not path.is_file() or path.read_text(encoding="utf-8") != text:
        path.write_text(text, encoding="utf-8")


def main():
    if len(sys.argv) != 3:
        sys.exit("usage: layout.py FORM FOLDER")
    form, folder = pathlib.Path(sys.argv[1]), pathlib.Path(sys.argv[2])
    table = list(places(form))
    if len(table) < 2 or not table[0][0]:
        sys.exit(f"no window's or controls' places found in {form}")
    folder.mkdir(parents=True, exist_ok=True)
    write(folder / "vartik_layout.h", HEADER.format(rects="".join(
        f"inline constexpr QRect {name}{{{', '.join(map(str, place))}}};\n"
        for _, name, place in table)))
    write(folder / "layout.txt", TABLE.format(rows="".join(
        f"{name} {' '.join(map(str, place))}\n" for _, name, place in table)))
    print(*table[0][2][2:])


if __name__ == "__main__":
    main()
