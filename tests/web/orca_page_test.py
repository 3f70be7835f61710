#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: 2026 Vartik developers
"""A blind pupil's round of the drill on the web page, heard through Orca reading Chromium.

    orca_page_test.py PAGE_FOLDER [--show]

The desktop Orca test's session (tests/orca/orca_test.py: a private D-Bus session, Xvfb,
speech-dispatcher's dummy module, Orca's debug log) with Chromium in place of the program:
Chromium on the X display, not headless, with its accessibility on, opens the page served from
127.0.0.1 as an app window. Keys go in through X, as a keyboard's do, and each step is checked
against what Orca said. --show prints every step. Exits 77 (skipped) when Chromium, Orca or
what they need is missing.
"""

import os
import re
import signal
import subprocess
import sys
from pathlib import Path

sys.dont_write_bytecode = True  # nothing written into the source tree
HERE = Path(__file__).resolve().parent
sys.path.insert(0, str(HERE))
sys.path.insert(0, str(HERE.parent / "orca"))
import orca_test  # noqa: E402
from orca_test import MSG_TOO_LARGE, MSG_WHOLE_NUMBER, Failure, Step, message  # noqa: E402
from webtest import chromium  # noqa: E402
from webtest.server import Server  # noqa: E402

BUS_LAUNCHER = "/usr/libexec/at-spi-bus-launcher"
NEEDED = orca_test.NEEDED + ["chromium"]


def field(name, content):
    """A field as Orca reads it in a page when it takes the focus: its name, then its text."""
    return rf"{re.escape(name)}\s+entry\b.*\b{re.escape(content)}\b"


ENTRY = "Zadej, největšího dělence:"

# The desktop round (orca_test.ROUND), as the page speaks it: Orca names a page's text field an
# "entry" where it names the program's a "text", and reads the entry by its name as it comes
# back to it.
ROUND = [
    Step("5 into the entry", ["type:5"]),
    Step("Tab: a message", ["Tab"], [message(MSG_WHOLE_NUMBER), r"\bOK\b"]),
    Step("Enter closes it: back in the entry", ["Return"], [ENTRY]),
    *orca_test.drill_steps(lambda _content: ENTRY),
    Step("1001 into the entry", ["type:1001"]),
    Step("Tab: a message", ["Tab"], [message(MSG_TOO_LARGE), r"\bOK\b"]),
    Step("Enter closes it: back in the entry", ["Return"], [ENTRY]),
    Step("Esc ends the drill", ["Escape"], [r"Procvičování skončilo"]),
]


def start_chromium(session, url):
    profile = session.work / "chromium"
    # Chromium offers to translate a page whose language is not its own, in a bubble that
    # takes the focus and is read out; in this profile it never does.
    (profile / "Default").mkdir(parents=True)
    (profile / "Default" / "Preferences").write_text(
        '{"translate": {"enabled": false}, "intl": {"accept_languages": "cs,en"}}')
    arguments = [
        chromium.CHROMIUM, f"--user-data-dir={profile}", "--no-first-run",
        "--no-default-browser-check", "--disable-extensions", "--disable-background-networking",
        "--disable-component-update", "--disable-sync", "--password-store=basic", "--mute-audio",
        # Its own offer to translate the page would be read out.
        "--disable-features=Translate",
        # The page's DOM on the accessibility bus from the start, as it is once a screen reader
        # is known to run.
        "--force-renderer-accessibility",
        "--enable-unsafe-swiftshader", "--use-angle=swiftshader",
        "--force-device-scale-factor=1", "--window-position=0,0", "--window-size=1000,700",
        f"--app={url}",
    ]
    if os.geteuid() == 0:
        arguments.insert(1, "--no-sandbox")  # Chromium's sandbox refuses to run as root
    session.start("chromium", arguments, env=dict(os.environ, ACCESSIBILITY_ENABLED="1"))

    def window():
        session.check_running()
        found = subprocess.run(["xdotool", "search", "--onlyvisible", "--name", "^Vartik$"],
                               capture_output=True, text=True, check=False)
        return found.stdout.split()[:1]

    orca_test.wait_for(window, 60, "Chromium's window")
    # No window manager runs: the test gives the window the keyboard focus, as one would.
    subprocess.run(["xdotool", "windowfocus", "--sync", window()[0]], check=True)


def heard(session, text):
    session.check_running()
    session.log.read()
    return any(text in said for said in session.log.spoken())


def inside(work, folder, show):
    session = orca_test.Session(work, None)
    server = None
    try:
        session.start_display("1024x768")
        session.start("at-spi-bus", [BUS_LAUNCHER, "--launch-immediately"])
        session.start_speech()
        session.start_orca()
        server = Server(str(folder))
        start_chromium(session, server.url + "vartik.html")
        # The program loads and starts first, which takes its time in a software-rendered
        # browser; then the entry takes the focus and Orca reads it.
        try:
            orca_test.wait_for(lambda: heard(session, ENTRY), 180, "the entry to be read out")
        finally:
            if show or not heard(session, ENTRY):
                said = " | ".join(session.log.spoken()).replace("\n", "\\n")
                print(f" 0. the page opens\n    heard: {said}")
        failures = orca_test.play_steps(session, ROUND, show)
        if not orca_test.heard_czech(session):
            failures.append("Czech")
            print("FAIL: Orca was never told that a text is Czech")
    except Failure as failure:
        print(f"FAIL: {failure}")
        return 1
    finally:
        # Chromium first: its crash handler aborts when the session bus goes away under it.
        session.stop()
        if server:
            server.close()
    if failures:
        print(f"FAIL: {len(failures)} of {len(ROUND)} steps were not heard as a pupil needs")
        return 1
    print(f"all {len(ROUND)} steps heard as a pupil needs")
    return 0


def main():
    return orca_test.main_in_session(
        __file__, __doc__, inside, NEEDED + [BUS_LAUNCHER],
        "orca speech-dispatcher xvfb xdotool dbus-daemon at-spi2-core chromium",
        prefix="vartik-orca-page-")


if __name__ == "__main__":
    signal.signal(signal.SIGTERM, lambda *_: sys.exit(1))
    sys.exit(main())
