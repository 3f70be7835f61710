# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: 2026 Vartik developers
"""What the drill's play-through asks of a browser, whichever it is, and what each can do."""

import time


class ProtocolError(RuntimeError):
    """The browser, or its driver, refused a command or stopped answering."""


class Driver:
    """One browser with one page: navigate (returning once the page has loaded), evaluate (a
    JavaScript expression's value), key, type, click and tap in page pixels, screenshot, close.

    What a browser can do beyond that each driver declares, and a test asks that, not which
    methods a driver happens to have. CAN_TAP: touches reach the page as touches (tap).
    ON_SCREEN_KEYBOARD: typed characters come as a tablet's on-screen keyboard sends them, not
    as key presses. READS_ACCESSIBILITY_TREE: accessibility_tree() hands out the tree screen
    readers get. CAN_EMULATE: emulate() gives the page another viewport and pixel ratio, as a
    tablet turned or another screen does. MISSING: what the browser needs and this machine
    lacks."""

    name = "browser"
    can_tap = False
    on_screen_keyboard = False
    reads_accessibility_tree = False
    can_emulate = False
    missing = []

    def wait_for(self, expression, timeout=30.0):
        """Polls EXPRESSION in the page until it is truthy; returns its value, or None."""
        deadline = time.monotonic() + timeout
        while time.monotonic() < deadline:
            value = self.evaluate(expression)
            if value:
                return value
            time.sleep(0.05)
        return None

    def type(self, text):
        for character in text:
            self.key(character)

    def console(self):
        """The page's console since it loaded, one line an entry: what it logged, its uncaught
        errors and rejections, files it could not load and what its policy refused, as the
        server's recorder kept them (webtest/console.js), the same in every browser."""
        try:
            kept = self.evaluate("window.vartikTestConsole")
        except (ProtocolError, OSError) as error:
            return [f"(the page's console could not be read: {error})"]
        if kept is None:
            return ["(no console kept: the page was served without the recorder, or has no"
                    " <head> for it)"]
        return kept

    def close(self):
        raise NotImplementedError

    def __enter__(self):
        return self

    def __exit__(self, *exc):
        self.close()
