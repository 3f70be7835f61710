#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: 2026 Vartik developers
"""Gives apt_source_lines.py an apt configuration folder of each form and checks the private
sources list it prints, line for line.

Usage: apt_source_lines_test.py PATH/TO/apt_source_lines.py
"""

import pathlib
import subprocess
import sys
import tempfile
import unittest

SCRIPT = None  # set from the command line

KEY = "/usr/share/keyrings/debian-archive-keyring.gpg"
MIRROR = "http://mirror.school.example/debian"
SECURITY = "http://mirror.school.example/debian-security"

# Each case: the files of an etc/apt folder, and the lines printed for bookworm (None: none is
# a Debian entry, and the script must fail).
CASES = {
    "one-line sources.list": (
        {
            "sources.list": f"""\
# The school's mirror; the security updates through the same proxy.
deb {MIRROR} bookworm main contrib non-free-firmware

deb [ arch=amd64 signed-by={KEY} ] {MIRROR} bookworm-updates main  # options with blanks
deb [arch=amd64,i386] {SECURITY} bookworm-security main
""",
        },
        [
            f"deb-src {MIRROR} bookworm main contrib non-free-firmware",
            f"deb-src [signed-by={KEY}] {MIRROR} bookworm-updates main",
            f"deb-src {SECURITY} bookworm-security main",
        ],
    ),
    "deb822 .sources, a disabled stanza and blanks between stanzas": (
        {
            "sources.list.d/debian.sources": f"""\
Types: deb
# a comment inside a stanza
URIs: {MIRROR}
Suites: bookworm
  bookworm-updates
Components: main
Signed-By: {KEY}
\t
types: deb deb-src
uris: {SECURITY}
suites: bookworm-security
components: main non-free-firmware

Types: deb
URIs: http://old-mirror.school.example/debian
Suites: bookworm
Components: main
Enabled: no
""",
        },
        [
            f"deb-src [signed-by={KEY}] {MIRROR} bookworm main",
            f"deb-src [signed-by={KEY}] {MIRROR} bookworm-updates main",
            f"deb-src {SECURITY} bookworm-security main non-free-firmware",
        ],
    ),
    # sources.list first, then sources.list.d's files by name; files of other endings are
    # not apt's and are left out, and an entry already seen is printed once.
    "both forms together, in apt's order": (
        {
            "sources.list": f"deb {MIRROR} bookworm main\n",
            "sources.list.d/security.sources": f"""\
Types: deb
URIs: {SECURITY}
Suites: bookworm-security
Components: main
""",
            "sources.list.d/backports.list": f"deb {MIRROR} bookworm-backports main\n",
            "sources.list.d/again.list": f"deb-src {MIRROR} bookworm main\n",
            "sources.list.d/old.list.disabled": f"deb {MIRROR} bookworm-proposed-updates main\n",
            "sources.list.d/old.sources.save": f"""\
Types: deb
URIs: {MIRROR}
Suites: bookworm-proposed-updates
Components: main
""",
        },
        [
            f"deb-src {MIRROR} bookworm main",
            f"deb-src {MIRROR} bookworm-backports main",
            f"deb-src {SECURITY} bookworm-security main",
        ],
    ),
    "other repositories and releases left out": (
        {
            "sources.list": f"""\
deb http://apt.vendor.example/postgresql bookworm-pgdg main
deb http://apt.vendor.example/docker bookworm stable
deb {MIRROR} bullseye main
deb {MIRROR} trixie-updates main
deb {MIRROR} bookworm contrib
deb {MIRROR} bookworm-security
deb-src
# deb {MIRROR} bookworm-updates main
deb {MIRROR} bookworm main
""",
            "sources.list.d/vendor.sources": """\
Types: deb
URIs: http://apt.vendor.example/node
Suites: nodistro
Components: main
""",
        },
        [f"deb-src {MIRROR} bookworm main"],
    ),
    "no Debian entry": (
        {
            "sources.list": "deb http://apt.vendor.example/postgresql bookworm-pgdg main\n",
            "sources.list.d/debian.sources": f"""\
Types: deb
URIs: {MIRROR}
Suites: bookworm
Components: main
Enabled: no
""",
        },
        None,
    ),
    "no sources at all": ({}, None),
}


class AptSourceLinesTest(unittest.TestCase):
    def test_cases(self):
        for name, (files, expected) in CASES.items():
            with self.subTest(name), tempfile.TemporaryDirectory() as etc_apt:
                (pathlib.Path(etc_apt) / "sources.list.d").mkdir()
                for path, text in files.items():
                    (pathlib.Path(etc_apt) / path).write_text(text, encoding="utf-8")
                run = subprocess.run([sys.executable, SCRIPT, etc_apt, "bookworm"],
                                     capture_output=True, text=True, check=False)
                if expected is None:
                    self.assertEqual(run.returncode, 1, run.stderr)
                    self.assertEqual(run.stdout, "")
                    self.assertIn("No Debian bookworm entry", run.stderr)
                else:
                    self.assertEqual(run.returncode, 0, run.stderr)
                    self.assertEqual(run.stdout.splitlines(), expected)


if __name__ == "__main__":
    SCRIPT = sys.argv.pop(1)
    unittest.main()
