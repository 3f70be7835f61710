#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: 2026 Vartik developers
"""Runs qt_build.sh's builder into a scratch cache with a stand-in for every command it runs
(apt-get, dpkg-source, cmake and the rest: no network, no Qt built), one step failing at a
time, called as web.sh and windows.sh call it and in a condition. A failed step must fail the
run, mark nothing built and stop the steps after it; the next run must start again from the
source, and the one after that find the Qt built.

Usage: qt_build_test.py PATH/TO/scripts
"""

import os
import pathlib
import subprocess
import sys
import tempfile
import unittest

SCRIPTS = None  # set from the command line

# The builder's steps in their order, as the stand-in names them.
STEPS = ["apt-get update", "apt-get source", "dpkg-source", "prepare", "cmake configure",
         "cmake --build", "cmake --install"]

# One stand-in for every command: does the least that the next step needs, as a real step that
# breaks halfway does (the .dsc fetched without its tarball, some files installed), notes the
# step, then fails it if VARTIK_TEST_FAIL names it.
STAND_IN = """\
#!/bin/sh
case "$(basename "$0") $*" in
  "apt-get "*" update") step="apt-get update" ;;
  "apt-get "*" source "*)
    step="apt-get source"
    touch qt6-base_6.4.2+dfsg-1.dsc
    ;;
  dpkg-source*)
    step=dpkg-source
    [ -f "$3" ] || exit 2
    mkdir -p "$4/LICENSES"
    echo "Text of LGPL" >"$4/LICENSES/LGPL-3.0-only.txt"
    echo "Text of GPL" >"$4/LICENSES/GPL-3.0-only.txt"
    ;;
  prepare*) step=prepare ;;
  "cmake -S "*) step="cmake configure" ;;
  "cmake --build "*) step="cmake --build" ;;
  "cmake --install "*)
    step="cmake --install"
    mkdir -p "$VARTIK_TEST_PREFIX/lib"
    ;;
  dpkg-query*)
    echo 6.4.2+dfsg-1
    exit 0
    ;;
  dpkg-architecture*)
    echo x86_64-linux-gnu
    exit 0
    ;;
  *) exit 2 ;;
esac
echo "$step" >>"$VARTIK_TEST_CALLS"
if [ "$step" = "$VARTIK_TEST_FAIL" ]; then
  echo "$step failed, as the test asked" >&2
  exit 1
fi
"""

# How the build scripts run the builder: web.sh and windows.sh take its output, where bash
# turns errexit off unless told to keep it; a condition turns it off whatever the options.
CALLS = {
    "qt=$(...)": 'qt=$(vartik_qt_build "$@")\necho "$qt"',
    "... || exit": 'vartik_qt_build "$@" || exit 1',
}

DRIVER = """\
set -euo pipefail
source "$VARTIK_TEST_SCRIPTS/lib.sh"
VARTIK_CACHE=$VARTIK_TEST_CACHE
source "$VARTIK_ROOT/scripts/qt_build.sh"
"""


class QtBuildTest(unittest.TestCase):
    def setUp(self):
        scratch = tempfile.TemporaryDirectory()
        self.addCleanup(scratch.cleanup)
        self.scratch = pathlib.Path(scratch.name)
        bin_dir = self.scratch / "bin"
        bin_dir.mkdir()
        (bin_dir / "stand-in").write_text(STAND_IN, encoding="utf-8")
        (bin_dir / "stand-in").chmod(0o755)
        for name in ("apt-get", "dpkg-source", "dpkg-query", "dpkg-architecture", "cmake",
                     "prepare"):
            (bin_dir / name).symlink_to("stand-in")
        self.path = f"{bin_dir}:{os.environ['PATH']}"

    def build(self, cache, call, fail=""):
        """Runs the builder; returns the finished run and the steps it ran, in order."""
        prefix = cache / "qt-test"
        calls = self.scratch / "calls"
        calls.write_text("", encoding="utf-8")
        env = dict(os.environ, PATH=self.path, VARTIK_TEST_SCRIPTS=SCRIPTS,
                   VARTIK_TEST_CACHE=str(cache), VARTIK_TEST_PREFIX=str(prefix),
                   VARTIK_TEST_CALLS=str(calls), VARTIK_TEST_FAIL=fail)
        run = subprocess.run(["bash", "-c", DRIVER + CALLS[call], "bash", "Test", "windows",
                              str(prefix), "prepare", "-DQT_TEST=ON"],
                             env=env, capture_output=True, text=True, timeout=60, check=False)
        return run, calls.read_text(encoding="utf-8").splitlines()

    def test_failed_step(self):
        for index, step in enumerate(STEPS):
            with self.subTest(step):
                cache = self.scratch / f"cache-{index}"
                prefix = cache / "qt-test"
                for call in CALLS:
                    run, ran = self.build(cache, call, fail=step)
                    self.assertNotEqual(run.returncode, 0, f"{call}: {run.stderr}")
                    self.assertEqual(ran, STEPS[:index + 1], call)
                    self.assertFalse((prefix / ".complete").exists(), call)
                run, ran = self.build(cache, "qt=$(...)")
                self.assertEqual(run.returncode, 0, run.stderr)
                self.assertEqual(ran, STEPS)
                self.assertEqual(run.stdout, f"{prefix}\n")
                self.assertTrue((prefix / ".complete").is_file())
                self.assertIn("Text of LGPL", (prefix / "NOTICES.txt").read_text("utf-8"))
                run, ran = self.build(cache, "... || exit")
                self.assertEqual((run.returncode, ran), (0, []), run.stderr)


if __name__ == "__main__":
    SCRIPTS = sys.argv.pop(1)
    unittest.main()
