# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: 2026 Vartik developers
"""What the drill's play-through asks of a browser, whichever it is."""

import time


class ProtocolError(RuntimeError):
    """The browser, or its driver, refused a command or stopped answering."""


class Driver:
    """What the drill's play-through asks of a browser, whichever it is: navigate, evaluate (a
    JavaScript expression's value), key, type, click and tap in page pixels, screenshot, close,
    and accessibility_tree where the browser hands the tree out. CAN_TAP: touches reach the page
    as touches. ON_SCREEN_KEYBOARD: typed characters come as a tablet's on-screen keyboard sends
    them, not as key presses."""

    name = "browser"
    can_tap = False
    on_screen_keyboard = False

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

    def close(self):
        raise NotImplementedError

    def __enter__(self):
        return self

    def __exit__(self, *exc):
        self.close()
