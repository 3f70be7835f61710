#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: 2026 Vartik developers
"""Cuts a font down to the characters the page can show, under a family name of its own.

    subset_font.py SOURCE.ttf OUTPUT.ttf FAMILY

Kept: Basic Latin, Latin-1 and Latin Extended-A (the Czech alphabet and every letter of the
Latin-1 and Latin-2 code pages, so that whatever a pupil types into a field still shows), the
spacing accents of Latin-2, general punctuation, the euro sign and the replacement character.
Kerning stays; the hinting goes (half of what is left): Qt draws text unhinted on the web, its
default everywhere but Windows, so its instructions would only be downloaded. The SIL Open Font
License reserves the original family's name to the unmodified font, so the subset is renamed to
FAMILY; its copyright and licence stay in it.
"""

import sys

from fontTools import subset
from fontTools.ttLib import TTFont

UNICODES = [
    *range(0x20, 0x7F),
    *range(0xA0, 0x180),
    0x2C7, 0x2D8, 0x2D9, 0x2DB, 0x2DD,
    *range(0x2010, 0x2028),
    *range(0x2030, 0x203B),
    0x20AC, 0xFFFD,
]


def main():
    source, output, family = sys.argv[1:4]
    font = TTFont(source)
    options = subset.Options()
    options.layout_features = ["*"]
    options.name_IDs = ["*"]
    options.notdef_outline = True
    options.hinting = False
    subsetter = subset.Subsetter(options)
    subsetter.populate(unicodes=UNICODES)
    subsetter.subset(font)

    names = font["name"]
    style = names.getDebugName(2) or "Regular"
    renamed = {
        1: family,
        3: f"{family} {style}",
        4: family if style == "Regular" else f"{family} {style}",
        6: f"{family.replace(' ', '')}-{style.replace(' ', '')}",
        16: family,
        17: style,
    }
    for record in list(names.names):
        if record.nameID in renamed:
            names.setName(renamed[record.nameID], record.nameID, record.platformID,
                          record.platEncID, record.langID)
        elif record.nameID in (7, 18, 21, 22):  # the original's trademark and extra names
            names.removeNames(nameID=record.nameID)
    font.save(output)


if __name__ == "__main__":
    main()
