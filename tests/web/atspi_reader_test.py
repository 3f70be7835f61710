#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: 2026 Vartik developers
"""A desktop screen reader's round of the drill (reader.py) over AT-SPI, in Chromium or Firefox.

    atspi_reader_test.py PAGE_FOLDER SHOTS_FOLDER [chromium | firefox]

The Orca test's session without Orca (tests/orca/orca_test.py: a private D-Bus session with
the accessibility bus, Xvfb): the browser, on the X display with its accessibility on, opens the
page served from 127.0.0.1, and the test does to the browser's accessible objects of the
layer's controls what a screen reader does through AT-SPI (pyatspi): Action.doAction presses a
button, as Orca's Enter in browse mode does, and Component.grabFocus focuses a field. Text is
typed on the keyboard through X (xdotool), as a pupil types with a desktop reader: neither
browser takes it through EditableText (Chromium offers none on a text input, and Firefox's
does nothing, on any input of a page). Every button on show must offer its press action. The
checks are reader.py's, against the window as drawn and what the program reported, read
through DevTools (Chromium, not headless) or Marionette (Firefox). Every step is played and
reported; exits 1 when one failed, 77 (skipped) when the browser, Xvfb, xdotool, the
accessibility bus, pyatspi or Pillow is missing. A failure's screenshot is kept in SHOTS_FOLDER.
"""

import os
import signal
import subprocess
import sys
import time
from pathlib import Path

sys.dont_write_bytecode = True  # nothing written into the source tree
HERE = Path(__file__).resolve().parent
sys.path.insert(0, str(HERE))
sys.path.insert(0, str(HERE.parent / "orca"))
import drill  # noqa: E402
import orca_test  # noqa: E402
import reader  # noqa: E402
from webtest import chromium, image, webdriver  # noqa: E402
from webtest.driver import ProtocolError  # noqa: E402
from webtest.program import words  # noqa: E402
from webtest.server import Server  # noqa: E402

BUS_LAUNCHER = "/usr/libexec/at-spi-bus-launcher"
NEEDED = ["Xvfb", "xdotool", "dbus-run-session", BUS_LAUNCHER]
# Each browser: its driver, and its name on the accessibility bus.
BROWSERS = {"chromium": (chromium.Chromium, "Chromium"), "firefox": (webdriver.Firefox, "Firefox")}
ROLES = {"field": "entry", "button": "push button"}
PRESS = ("press", "click")


def walk(accessible, stop=None):
    """ACCESSIBLE and what is within it, not looking inside what STOP(object) holds true of."""
    yield accessible
    if stop and stop(accessible):
        return
    for index in range(accessible.childCount):
        child = accessible.getChildAtIndex(index)
        if child is not None:
            yield from walk(child, stop)


def action_names(accessible):
    try:
        action = accessible.queryAction()
    except NotImplementedError:
        return []
    return [action.getName(index) for index in range(action.nActions)]


class AtspiReader(reader.Reader):
    """A desktop screen reader's presses and moves of the focus on the page in the browser
    APPLICATION (its name on the accessibility bus), over AT-SPI."""

    name = "the screen reader"

    def __init__(self, application):
        import pyatspi  # the system's, for the session's bus

        self.registry = pyatspi.Registry
        self.application = application
        self._document = None

    def document(self):
        """The page's document, once the browser has it on the bus."""
        if self._document is None:
            desktop = self.registry.getDesktop(0)
            for index in range(desktop.childCount):
                application = desktop.getChildAtIndex(index)
                if application is None or application.name != self.application:
                    continue
                self._document = next(
                    (a for a in walk(application, lambda a: a.getRoleName() == "document web")
                     if a.getRoleName() == "document web" and a.name == "Vartik"), None)
        return self._document

    def controls(self, kind, name=None):
        """The page's controls of KIND (and NAME, runs of blanks aside), in the page's order."""
        document = self.document()
        return [a for a in walk(document) if a.getRoleName() == ROLES[kind]
                and (name is None or words(a.name) == name)] if document else []

    def activate(self, kind, name):
        found = self.controls(kind, name)
        if not found:
            return f"no {ROLES[kind]} {name!r} on the bus"
        if kind == "field":
            return None if found[-1].queryComponent().grabFocus() else "grabFocus failed"
        # Firefox answers the first question of a session about actions with none, while it
        # fetches them from the page's process (its cache's Actions domain, asked for on first
        # use); a reader asks again at its next press.
        deadline = time.monotonic() + 5
        while not all(set(PRESS) & set(action_names(b)) for b in self.controls("button")):
            if time.monotonic() > deadline:
                return "buttons without a press action: " + ", ".join(
                    f"{words(b.name)!r} ({action_names(b)})" for b in self.controls("button")
                    if not set(PRESS) & set(action_names(b)))
            time.sleep(0.1)
        button = found[-1]
        names = action_names(button)
        index = next(i for i, action in enumerate(names) if action in PRESS)
        return None if button.queryAction().doAction(index) else f"{names[index]} failed"

    def type(self, text):
        subprocess.run(["xdotool", "type", "--delay", "60", text], check=True)

    def erase(self):
        subprocess.run(["xdotool", "key", "--delay", "30"] + ["BackSpace"] * drill.ERASE,
                       check=True)

    def key(self, name):
        subprocess.run(["xdotool", "key", name], check=True)


def open_browser(engine, display):
    """ENGINE's browser on DISPLAY with its accessibility on, its page 1000 x 700."""
    if engine == "chromium":
        return chromium.Chromium(display=display.name)
    # Firefox starts its accessibility when told that a screen reader may run.
    os.environ["GNOME_ACCESSIBILITY"] = "1"
    page = webdriver.Firefox(display)
    page.set_viewport(1000, 700)
    return page


def focus_window():
    """Gives the browser's window, once it shows the page, the X keyboard focus, as no window
    manager runs."""
    try:
        subprocess.run(["xdotool", "search", "--sync", "--onlyvisible", "--limit", "1", "--name",
                        "^Vartik", "windowfocus", "--sync"], check=True, timeout=60)
    except (subprocess.CalledProcessError, subprocess.TimeoutExpired) as error:
        raise orca_test.Failure(f"the browser's window never took the focus ({error})") from None


def inside(folder, shots, engine, work):
    _, application = BROWSERS[engine]
    session = orca_test.Session(work, None)
    server = page = None
    started = time.monotonic()
    try:
        session.start_display("1280x1024")
        session.start("at-spi-bus", [BUS_LAUNCHER, "--launch-immediately"])
        server = Server(folder)
        page = open_browser(engine, session.display)
        page.navigate(server.url + "vartik.html")
        focus_window()
        results = reader.play(drill.Drill(page, shots, f"atspi-{engine}"),
                              AtspiReader(application))
    except (orca_test.Failure, ProtocolError) as failure:
        print(f"FAIL: {failure}")
        return 1
    finally:
        # The browser first: Chromium's crash handler aborts when the bus goes away under it.
        if page:
            page.close()
        session.stop()
        if server:
            server.close()
    return reader.summary(results, f"{engine} over AT-SPI", started)


def main():
    args = [arg for arg in sys.argv[1:] if not arg.startswith("--")]
    if "--inside" in sys.argv:
        return inside(args[0], args[1], args[2], Path(args[3]))
    if len(args) not in (2, 3):
        print(__doc__)
        return 2
    engine = args[2] if len(args) == 3 else "chromium"
    driver, _ = BROWSERS[engine]
    lacking = (orca_test.missing_tools(NEEDED) or []) + driver.missing
    if not image.PILLOW:
        lacking.append("Pillow (Debian: python3-pil)")
    if subprocess.run([orca_test.SYSTEM_PYTHON, "-c", "import pyatspi"],
                      capture_output=True, check=False).returncode:
        lacking.append("pyatspi (Debian: python3-pyatspi)")
    if lacking:
        print(f"{engine}: missing {', '.join(lacking)}")
        return 77
    return orca_test.run_in_session(
        __file__, [Path(args[0]).resolve(), Path(args[1]).resolve(), engine], False,
        prefix=f"vartik-atspi-{engine}-")


if __name__ == "__main__":
    signal.signal(signal.SIGTERM, lambda *_: sys.exit(1))
    sys.exit(main())
