# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: 2026 Vartik developers
"""The Python tests' virtual X display, started as tests/support/xvfb.sh starts the shell's."""

import os
import shutil
import subprocess

XVFB = shutil.which("Xvfb")


class Display:
    """Xvfb with one screen of SIZE on a display number it picks itself (and tells through
    -displayfd, once it accepts connections); its name (":N") in .name. -noreset: without it
    the server resets when its last client leaves, and a program connecting then is refused."""

    def __init__(self, size="1280x1024x24"):
        read, write = os.pipe()
        self._process = subprocess.Popen(
            [XVFB or "Xvfb", "-displayfd", str(write), "-screen", "0", size, "-nolisten", "tcp",
             "-noreset"],
            pass_fds=(write,), stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
            stderr=subprocess.DEVNULL)
        os.close(write)
        with os.fdopen(read, "rb") as told:
            number = told.readline().strip()
        if not number:
            self.close()
            raise RuntimeError("Xvfb did not start")
        self.name = ":" + number.decode()

    def close(self):
        self._process.terminate()
        try:
            self._process.wait(timeout=10)
        except subprocess.TimeoutExpired:
            self._process.kill()
            self._process.wait()

    def __enter__(self):
        return self

    def __exit__(self, *exc):
        self.close()
