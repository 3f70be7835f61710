#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: 2026 Vartik developers
"""Gives layout.py the window's form as it is and as other tools write it, and checks that
every copy gives the same vartik_layout.h and layout.txt, byte for byte; that the files are
written only when their text changes; and that a form without places fails the configure.

Usage: layout_test.py PATH/TO/layout.py PATH/TO/u_vartik.ui
"""

import os
import pathlib
import re
import subprocess
import sys
import tempfile
import unittest
import xml.etree.ElementTree as ElementTree

SCRIPT = None  # set from the command line
FORM = None
OUTPUTS = ("vartik_layout.h", "layout.txt")


def designer(text):
    """The form indented as Qt Designer writes it: one element a line, one blank a level."""
    tree = ElementTree.ElementTree(ElementTree.fromstring(text.encode("utf-8")))
    ElementTree.indent(tree, space=" ")
    return ('<?xml version="1.0" encoding="UTF-8"?>\n'
            + ElementTree.tostring(tree.getroot(), encoding="unicode") + "\n")


# Each copy of the form, and a piece of it that shows the copy is written differently.
COPIES = {
    "re-indented as Qt Designer writes it": (designer, '<property name="geometry">\n   <rect>\n'),
    "with Windows line ends": (lambda text: text.replace("\n", "\r\n"), "</widget>\r\n"),
}


def read(form, folder):
    return subprocess.run([sys.executable, SCRIPT, str(form), str(folder)],
                          capture_output=True, text=True, check=False)


class LayoutTest(unittest.TestCase):
    def setUp(self):
        scratch = tempfile.TemporaryDirectory()
        self.addCleanup(scratch.cleanup)
        self.scratch = pathlib.Path(scratch.name)
        self.text = pathlib.Path(FORM).read_text(encoding="utf-8")

    def copy(self, name, text):
        form = self.scratch / name
        form.write_bytes(text.encode("utf-8"))
        return form

    def test_same_table_however_written(self):
        run = read(FORM, self.scratch / "form")
        self.assertEqual(run.returncode, 0, run.stderr)
        expected = {name: (self.scratch / "form" / name).read_bytes() for name in OUTPUTS}
        rows = expected["layout.txt"].decode().splitlines()[1:]
        # Every widget of the form, the form's own first, with four whole numbers.
        self.assertEqual([row.split()[0] for row in rows],
                         re.findall(r'<widget class="\w+" name="(\w+)"', self.text))
        for row in rows:
            self.assertRegex(row, r"^\w+( -?[0-9]+){4}$")
        self.assertEqual(run.stdout, " ".join(rows[0].split()[3:]) + "\n")
        for index, (case, (rewrite, sign)) in enumerate(COPIES.items()):
            with self.subTest(case):
                text = rewrite(self.text)
                self.assertIn(sign, text)
                folder = self.scratch / f"copy-{index}"
                copy_run = read(self.copy(f"copy-{index}.ui", text), folder)
                self.assertEqual(copy_run.returncode, 0, copy_run.stderr)
                self.assertEqual(copy_run.stdout, run.stdout)
                for name in OUTPUTS:
                    self.assertEqual((folder / name).read_bytes(), expected[name], name)

    def test_written_only_when_changed(self):
        folder = self.scratch / "layout"
        self.assertEqual(read(FORM, folder).returncode, 0)
        for name in OUTPUTS:
            os.utime(folder / name, ns=(0, 0))
        self.assertEqual(read(FORM, folder).returncode, 0)
        for name in OUTPUTS:
            self.assertEqual((folder / name).stat().st_mtime_ns, 0, f"{name} written again")
        moved = re.sub(r'(name="Edit1">\s*<property name="geometry">\s*<rect>\s*<x>)-?[0-9]+',
                       r"\g<1>1234", self.text)
        self.assertEqual(read(self.copy("moved.ui", moved), folder).returncode, 0)
        for name in OUTPUTS:
            self.assertIn("1234", (folder / name).read_text(encoding="utf-8"), name)

    def test_no_places(self):
        bare = re.sub(r'<property name="geometry">.*?</property>', "", self.text, flags=re.S)
        folder = self.scratch / "layout"
        run = read(self.copy("bare.ui", bare), folder)
        self.assertNotEqual(run.returncode, 0)
        self.assertIn("no window's or controls' places found", run.stderr)
        self.assertFalse(folder.exists())


if __name__ == "__main__":
    SCRIPT, FORM = sys.argv.pop(1), sys.argv.pop(1)
    unittest.main()
