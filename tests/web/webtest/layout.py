# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: 2026 Vartik developers
"""The window's places, from the table the build generates from its form (layout.txt, named by
VARTIK_LAYOUT). Read when first asked for, not on import: a script that needs no places (the
bench, the Orca page test) runs without the variable."""

import functools
import os


@functools.cache
def places():
    """The window's places (x, y, width, height) by their names in its form; Form1 is the window
    itself."""
    found = {}
    with open(os.environ["VARTIK_LAYOUT"], encoding="utf-8") as table:
        for line in table:
            if line.strip() and not line.startswith("#"):
                name, *place = line.split()
                found[name] = tuple(int(n) for n in place)
    return found
