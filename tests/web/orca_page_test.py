#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: 2026 Vartik developers
"""A blind pupil's rounds of the drill on the web page, heard through Orca reading a browser.

    orca_page_test.py PAGE_FOLDER chromium|firefox [--browse] [--show]

The desktop Orca test's session (tests/orca/orca_test.py: a private D-Bus session, Xvfb,
speech-dispatcher's dummy module, Orca's debug log) with a browser in place of the program, on
the X display, not headless, with its accessibility on: Chromium opens the page served from
127.0.0.1 as an app window; Firefox ESR, with a quiet profile of its own, is driven through
Marionette, which also reads what the program shows. Keys go in through X, as a keyboard's do.

Two rounds, each step checked against what Orca said: the keyboard round (every key to the
drill, as in the desktop round), and, in Firefox (in Chromium too with --browse: it costs half
as much again), after Esc and Enter on "Začít znovu", which loads the page again, the browse
round, in which Orca's own browse-mode keys (Orca+A, then B for the next
button) take the pupil to the buttons, and Enter presses them. Digits typed into a field are
heard as themselves and nothing else, and Orca never reads the page through by itself as it
loads (its Say All, which keeps it in browse mode: the first digit would be a heading key). In
Firefox each press is also checked against what the program shows: its box, its colours, its
fields. --show prints every step. Exits 77 (skipped) when the browser, Orca or what they need
is missing.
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
import drill  # noqa: E402
import orca_test  # noqa: E402
from orca_test import (MSG_TOO_LARGE, MSG_WHOLE_NUMBER, PROBLEM, Failure, Step,  # noqa: E402
                       message, score)
from webtest import chromium, image, webdriver  # noqa: E402
from webtest.server import Server  # noqa: E402

BUS_LAUNCHER = "/usr/libexec/at-spi-bus-launcher"
# The tools each browser's run needs, and the Debian packages that bring them.
BROWSERS = {
    "chromium": (["chromium"], "chromium"),
    "firefox": (["firefox-esr"], "firefox-esr python3-pil"),
}


def field(name, content):
    """A field as Orca reads it in a page when it takes the focus: its name, then its text."""
    return rf"{re.escape(name)}\s+entry\b.*\b{re.escape(content)}\b"


ENTRY = "Zadej, největšího dělence:"
ENDED = r"Procvičování skončilo"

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
    Step("Esc ends the drill", ["Escape"], [ENDED]),
]

# Orca's key for toggling browse and focus mode (Orca+A, Orca being Insert).
BROWSE_MODE = "Insert+a"


def button(name):
    return rf"\b{re.escape(name)} push button\b"


# The browse round. The pupil types into a field in focus mode, which Orca turns to by itself
# as the program puts the focus there; turns to browse mode (Orca+A) and walks to a button: B
# for the next, Shift+B for the one before (wrapping at the page's ends), or Tab, each moving the
# page's focus onto it and so the program's (off the entry too, whose check then runs as it does
# on Tab); and presses it with Enter. The buttons come in the window's order: Pokračuj, Konec,
# then OK or Další příklad.
BROWSE = [
    Step("5 into the entry", ["type:5"]),
    Step("Orca+A, B: Pokračuj, and the entry's message", [BROWSE_MODE, "b"],
         [r"^Browse mode\b", button("Pokračuj"), message(MSG_WHOLE_NUMBER)]),
    Step("Enter on its OK: back in the entry", ["Return"], [field(ENTRY, "5")]),
    Step("50 into the entry", ["type:50"]),
    Step("Orca+A, B: Pokračuj", [BROWSE_MODE, "b"], ["Browse mode", button("Pokračuj")]),
    Step("Enter on Pokračuj: a problem is dealt", ["Return"], [PROBLEM]),
    Step("a wrong answer", ["type:{wrong}"]),
    Step("Orca+A, Tab: OK", [BROWSE_MODE, "Tab"], ["Browse mode", button("OK")]),
    Step("Enter on OK: wrong", ["Return"],
         [r"\bChyba\b", r"Správný výsledek:?\s+{result}\b", score(1, 1)]),
    Step("Orca+A, Shift+B: Další příklad", [BROWSE_MODE, "shift+b"],
         ["Browse mode", button("Další příklad")]),
    Step("Enter on Další příklad: the next problem", ["Return"], [PROBLEM]),
    Step("Orca+A, Shift+B: Konec", [BROWSE_MODE, "shift+b"], ["Browse mode", button("Konec")]),
    Step("Enter on Konec: the end", ["Return"], [ENDED]),
]


def shows_problem(view):
    return view.painted(drill.BLUE, view.window.problem)


# What the program shows after a browse step, where the browser's driver can look (Firefox):
# the step's name, what must be so, and how to see it in a drill.Drill of the page.
SHOWN = {
    "Orca+A, B: Pokračuj, and the entry's message": ("its box", lambda view: view.box_open()),
    "Enter on its OK: back in the entry": (
        "no box, and the entry holding 5",
        lambda view: view.box_closed() and view.value(ENTRY) == "5"),
    "Orca+A, B: Pokračuj": ("no box, and no problem yet",
                            lambda view: view.box_closed() and not shows_problem(view)),
    "Enter on Pokračuj: a problem is dealt": ("the problem, in blue", shows_problem),
    "Enter on OK: wrong": ("Chyba, on red",
                           lambda view: view.painted(drill.RED, view.window.verdict)),
    "Enter on Další příklad: the next problem": ("the problem, and no verdict", lambda view: (
        shows_problem(view) and not view.painted(drill.RED, view.window.verdict))),
    "Enter on Konec: the end": ("the page's end", lambda view: view.page.evaluate(
        "!document.getElementById('ended').hidden")),
}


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
    focus_window(session, "^Vartik$")


def start_firefox(session, url):
    """Firefox on the session's display, its accessibility on from the start as GNOME's is
    (Firefox would otherwise turn it on only once a screen reader asks, after the page's first
    focus has gone by unheard); the page opened through Marionette. Returns its driver."""
    os.environ["GNOME_ACCESSIBILITY"] = "1"
    page = webdriver.Firefox(session.display)
    try:
        page.navigate(url)
        focus_window(session, "^Vartik")
    except BaseException:
        page.close()
        raise
    return page


def focus_window(session, title):
    def window():
        session.check_running()
        found = subprocess.run(["xdotool", "search", "--onlyvisible", "--name", title],
                               capture_output=True, text=True, check=False)
        return found.stdout.split()[:1]

    orca_test.wait_for(window, 60, "the browser's window")
    # No window manager runs: the test gives the window the keyboard focus, as one would.
    subprocess.run(["xdotool", "windowfocus", "--sync", window()[0]], check=True)


def heard(session, text, start=0):
    session.check_running()
    session.log.read()
    return any(text in said for said in session.log.spoken(start))


def opened(session, show, start=0):
    """Waits until the page that opened is heard, its entry read out. The program loads and
    starts first, which takes its time in a software-rendered browser."""
    try:
        orca_test.wait_for(lambda: heard(session, ENTRY, start), 180, "the entry to be read out")
    finally:
        if show or not heard(session, ENTRY, start):
            said = " | ".join(session.log.spoken(start)).replace("\n", "\\n")
            print(f"    the page opens\n    heard: {said}")


def read_through(session):
    """Whether Orca ever read the page through by itself (its Say All), as it does with a page
    that has loaded with nothing in it to take the focus."""
    return any(re.search(r"Switching active mode from \S+ to say-all", line)
               for line in session.log.lines)


def checker(view):
    """The checks of each step beyond what it must hear: a step that types hears the echo of its
    keys and nothing else (a browse-mode key would be heard as its command: "No more headings at
    level 5."); and after a press, the program shows what SHOWN says, where VIEW (a drill.Drill,
    or None) can look."""

    def check(step, keys, said):
        problems = []
        if keys and all(key.startswith("type:") for key in keys):
            typed = "".join(key[5:] for key in keys)
            others = [text for text in said if text not in typed or len(text) != 1]
            if others:
                problems.append(f"typing {typed!r} was heard as {others!r}, not as itself")
        if view and step.name in SHOWN:
            what, shows = SHOWN[step.name]
            if not view.within(5, lambda: shows(view)):
                problems.append(f"the program does not show {what}")
        return problems

    return check


def play(session, show, view, browse):
    """The keyboard round, then, with BROWSE, the browse round on the page opened again; returns
    the failed steps' names."""
    check = checker(view)
    opened(session, show)
    failures = orca_test.play_steps(session, ROUND, show, check)
    if browse:
        print("Enter on Začít znovu: the page again")
        start = len(session.log.lines)
        session.press(["Return"])
        opened(session, show, start)
        if view:
            drill.placed(view)
        failures += orca_test.play_steps(session, BROWSE, show, check)
    if not orca_test.heard_czech(session):
        failures.append("Czech")
        print("FAIL: Orca was never told that a text is Czech")
    if read_through(session):
        failures.append("no Say All")
        print("FAIL: Orca read the page through by itself (Say All) as it loaded")
    return failures


def inside(work, folder, show, browser):
    session = orca_test.Session(work, None)
    server = page = None
    browse = browser == "firefox" or os.environ.get("VARTIK_ORCA_BROWSE") == "1"
    try:
        session.start_display("1024x768")
        session.start("at-spi-bus", [BUS_LAUNCHER, "--launch-immediately"])
        session.start_speech()
        session.start_orca()
        server = Server(str(folder))
        url = server.url + "vartik.html"
        if browser == "firefox":
            page = start_firefox(session, url)
            view = drill.Drill(page, str(work / "shots"), "orca-firefox")
        else:
            start_chromium(session, url)
            view = None
        failures = play(session, show, view, browse)
    except (Failure, drill.Failure) as failure:
        print(f"FAIL: {failure}")
        return 1
    finally:
        # The browser first: Chromium's crash handler aborts when the session bus goes away
        # under it.
        if page:
            page.close()
        session.stop()
        if server:
            server.close()
    steps = len(ROUND) + (len(BROWSE) if browse else 0)
    if failures:
        print(f"FAIL: {len(failures)} of {steps} steps were not heard as a pupil needs")
        return 1
    print(f"all {steps} steps heard as a pupil needs")
    return 0


def main():
    browser = sys.argv[2] if len(sys.argv) > 2 else ""
    if browser not in BROWSERS:
        print(__doc__)
        return 2
    tools, packages = BROWSERS[browser]
    if browser == "firefox" and not image.PILLOW:  # what the program shows is read with it
        print("skipped: missing Pillow (Debian package python3-pil)")
        return 77
    if "--browse" in sys.argv:  # told to the run inside the session through its environment
        os.environ["VARTIK_ORCA_BROWSE"] = "1"
    return orca_test.main_in_session(
        __file__, __doc__, inside, orca_test.NEEDED + [BUS_LAUNCHER] + tools,
        f"orca speech-dispatcher xvfb xdotool dbus-daemon at-spi2-core {packages}",
        prefix="vartik-orca-page-", more=1)


if __name__ == "__main__":
    signal.signal(signal.SIGTERM, lambda *_: sys.exit(1))
    sys.exit(main())
