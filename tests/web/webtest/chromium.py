# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: 2026 Vartik developers
"""Headless Chromium driven through the DevTools protocol, also as an Android tablet.

The protocol runs over a pipe (--remote-debugging-pipe), so no port is opened and no client
library is needed; keys, clicks and taps go in as the browser's own input events.
"""

import base64
import json
import os
import re
import select
import shutil
import subprocess
import tempfile
import time

from .accessibility import AXNode
from .driver import Driver, ProtocolError
from .image import Image, whole_box

CHROMIUM = shutil.which("chromium") or shutil.which("chromium-browser")


class Chromium(Driver):
    """One headless Chromium with a profile of its own and one page of WIDTH x HEIGHT pixels at
    SCALE device pixels each; MOBILE lays the page out as a phone or tablet does (its viewport
    tag obeyed). On DISPLAY (an X display's name) it runs in a window there instead, with its
    accessibility on from the start, as it is once a screen reader runs: the page's objects are
    then on the session's accessibility bus."""

    name = "Chromium"
    reads_accessibility_tree = True
    can_emulate = True
    missing = [] if CHROMIUM else ["chromium (Debian: chromium)"]

    def __init__(self, width=1000, height=700, profile=None, scale=1, mobile=False,
                 display=None):
        self._own_profile = profile is None
        self.profile = profile or tempfile.mkdtemp(prefix="vartik-chromium-")
        command_read, self._command_write = os.pipe()
        self._reply_read, reply_write = os.pipe()

        def pipes_as_3_and_4():
            # Through spare numbers first: a pipe may already be 3 or 4 (and close on exec).
            spare = os.dup(command_read), os.dup(reply_write)
            for number, descriptor in zip((3, 4), spare):
                os.dup2(descriptor, number)
                os.set_inheritable(number, True)

        arguments = [
            CHROMIUM, "--headless", "--remote-debugging-pipe",
            f"--user-data-dir={self.profile}", f"--window-size={width},{height}",
            "--no-first-run", "--no-default-browser-check", "--disable-extensions",
            "--disable-background-networking", "--disable-component-update", "--mute-audio",
            # WebGL, which Qt draws with, from the software renderer: a server has no GPU.
            "--enable-unsafe-swiftshader", "--use-angle=swiftshader",
            "--force-device-scale-factor=1", "about:blank",
        ]
        environment = None
        if display:
            arguments.remove("--headless")
            # Its offer to translate a page not in its own language would take the focus.
            arguments[1:1] = ["--force-renderer-accessibility", "--disable-features=Translate",
                              "--password-store=basic", "--window-position=0,0"]
            environment = dict(os.environ, DISPLAY=display, ACCESSIBILITY_ENABLED="1")
        if os.geteuid() == 0:
            arguments.insert(1, "--no-sandbox")  # Chromium's sandbox refuses to run as root
        # close_fds=False: the pipes are duplicated to 3 and 4 after the fork; every other
        # descriptor Python opens is closed on exec anyway.
        self._process = subprocess.Popen(
            arguments, stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
            stderr=open(os.path.join(self.profile, "chromium.log"), "wb"), env=environment,
            close_fds=False, preexec_fn=pipes_as_3_and_4)
        os.close(command_read)
        os.close(reply_write)
        self._buffer = b""
        self._next_id = 0
        self.events = []
        self._session = None
        self._open_page(self.tabs()[0])
        self.emulate(width, height, scale, mobile)

    def emulate(self, width, height, scale=1, mobile=False):
        """The page's viewport from now on: WIDTH x HEIGHT page pixels of SCALE device pixels."""
        self.scale = scale
        self._metrics = (width, height, scale, mobile)
        self.call("Emulation.setDeviceMetricsOverride", width=width, height=height,
                  deviceScaleFactor=scale, mobile=mobile)

    def close(self):
        try:
            self.call("Browser.close")
        except (ProtocolError, OSError):
            pass
        try:
            self._process.wait(timeout=10)
        except subprocess.TimeoutExpired:
            self._process.kill()
            self._process.wait()
        os.close(self._command_write)
        os.close(self._reply_read)
        if self._own_profile:
            shutil.rmtree(self.profile, ignore_errors=True)

    # The protocol: JSON messages ended by a NUL byte each way.
    def _read_message(self, deadline):
        while b"\0" not in self._buffer:
            left = deadline - time.monotonic()
            if left <= 0 or not select.select([self._reply_read], [], [], left)[0]:
                raise ProtocolError("the browser did not answer in time")
            chunk = os.read(self._reply_read, 1 << 16)
            if not chunk:
                raise ProtocolError("the browser closed the pipe")
            self._buffer += chunk
        message, self._buffer = self._buffer.split(b"\0", 1)
        return json.loads(message)

    def call(self, method, session=True, timeout=30, **params):
        """Sends METHOD to the page (with session=False, to the browser; with a session's id,
        to that target, such as a service worker) and returns its result; events that come
        meanwhile are kept in self.events."""
        self._next_id += 1
        message = {"id": self._next_id, "method": method, "params": params}
        if session is True:
            session = getattr(self, "_session", None)
        if session:
            message["sessionId"] = session
        os.write(self._command_write, json.dumps(message).encode() + b"\0")
        deadline = time.monotonic() + timeout
        while True:
            reply = self._read_message(deadline)
            if reply.get("id") == self._next_id:
                if "error" in reply:
                    raise ProtocolError(f"{method}: {reply['error']}")
                return reply.get("result", {})
            if "method" in reply:
                self.events.append(reply)

    send = call

    def event(self, method, session=None, timeout=30):
        """The first event METHOD (of the target of SESSION, where given) not yet taken, taken
        from self.events or waited for."""
        deadline = time.monotonic() + timeout
        while True:
            for index, event in enumerate(self.events):
                if event["method"] == method and session in (None, event.get("sessionId")):
                    return self.events.pop(index)
            reply = self._read_message(deadline)
            if "method" in reply:
                self.events.append(reply)

    # Tabs and service workers.
    def _attach(self, target):
        return self.call("Target.attachToTarget", session=False, targetId=target,
                         flatten=True)["sessionId"]

    def _open_page(self, target):
        """TARGET, a tab, made the page this driver drives."""
        self._target = target
        self._session = self._attach(target)
        self.send("Page.enable")
        self.send("Runtime.enable")
        if self.can_tap:
            # Before any page loads: the toolkit looks for touch points once, at start.
            self.call("Emulation.setTouchEmulationEnabled", enabled=True, maxTouchPoints=5)
            agent = self.call("Browser.getVersion", session=False)["userAgent"]
            self.call("Emulation.setUserAgentOverride", platform="Linux armv8l",
                      userAgent=re.sub(r"\(X11; [^)]*\)", "(Linux; Android 14; Tablet)",
                                       agent.replace("HeadlessChrome", "Chrome")))

    @property
    def session(self):
        """The id of the page's session, which its events carry."""
        return self._session

    def tabs(self):
        """The ids of the browser's open tabs."""
        return [target["targetId"] for target in
                self.call("Target.getTargets", session=False)["targetInfos"]
                if target["type"] == "page"]

    def new_tab(self):
        """A new tab, blank, which the driver drives from now on, as the one before stays
        open; returns the id of the one before."""
        before = self._target
        self._open_page(self.call("Target.createTarget", session=False,
                                  url="about:blank")["targetId"])
        self.emulate(*self._metrics)
        return before

    def close_tab(self, target):
        self.call("Target.closeTarget", session=False, targetId=target)

    def start_anew(self):
        """Every tab closed and a new one opened, blank, as a pupil who closed the page and
        opens it again the next day (the browser itself stays, as it does on a Chromebook)."""
        before = set(self.tabs())
        self.new_tab()
        for target in before:
            self.close_tab(target)
        deadline = time.monotonic() + 10
        while set(self.tabs()) & before:
            if time.monotonic() > deadline:
                raise ProtocolError("the old tabs would not close")
            time.sleep(0.05)

    def workers(self):
        """The ids of the browser's service workers."""
        return [target["targetId"] for target in
                self.call("Target.getTargets", session=False)["targetInfos"]
                if target["type"] == "service_worker"]

    def set_offline(self, offline):
        """Cuts the network of the page and of every service worker (or gives it back), as the
        browser's own offline switch does: a worker's fetches are its own, and a page cut off
        alone could still be served from the server through its worker."""
        conditions = {"offline": offline, "latency": 0, "downloadThroughput": -1,
                      "uploadThroughput": -1}
        for session in [self._session] + [self._attach(t) for t in self.workers()]:
            self.call("Network.enable", session=session)
            self.call("Network.emulateNetworkConditions", session=session, **conditions)

    # What a test does with the page.
    def navigate(self, url):
        """Opens URL, and returns once its document has loaded, as WebDriver's navigation does:
        Page.navigate returns as soon as the new document is there, before it is parsed."""
        self.call("Page.navigate", url=url)
        self.wait_for("document.readyState === 'complete'", timeout=60)

    def evaluate(self, expression):
        result = self.call("Runtime.evaluate", expression=expression, returnByValue=True,
                           awaitPromise=True)
        if "exceptionDetails" in result:
            raise ProtocolError(f"{expression}: {result['exceptionDetails']}")
        return result["result"].get("value")

    def click(self, x, y):
        for kind in ("mouseMoved", "mousePressed", "mouseReleased"):
            self.call("Input.dispatchMouseEvent", type=kind, x=x, y=y, button="left",
                      buttons=1 if kind == "mousePressed" else 0,
                      clickCount=0 if kind == "mouseMoved" else 1)

    def key(self, name, shift=False):
        """Presses and releases a key: a character, or Tab, Enter, Escape, Space, Backspace."""
        key, code, virtual, text = _KEYS.get(name) or _character(name)
        modifiers = 8 if shift else 0
        # As a keyboard does: the key goes down, then (for a character) the character it types.
        # Enter sent as one keyDown with its text does not reach Qt as a press of Return.
        self.call("Input.dispatchKeyEvent", type="rawKeyDown", key=key, code=code,
                  windowsVirtualKeyCode=virtual, nativeVirtualKeyCode=virtual,
                  modifiers=modifiers)
        if text:
            self.call("Input.dispatchKeyEvent", type="char", key=key, code=code,
                      windowsVirtualKeyCode=virtual, text=text)
        self.call("Input.dispatchKeyEvent", type="keyUp", key=key, code=code,
                  windowsVirtualKeyCode=virtual, nativeVirtualKeyCode=virtual,
                  modifiers=modifiers)

    def type(self, text):
        if not self.on_screen_keyboard:
            super().type(text)
            return
        # An Android keyboard puts each character into the focused text field, with no key
        # presses a page could read.
        for character in text:
            self.call("Input.insertText", text=character)

    def tap(self, x, y):
        self.call("Input.dispatchTouchEvent", type="touchStart", touchPoints=[{"x": x, "y": y}])
        self.call("Input.dispatchTouchEvent", type="touchEnd", touchPoints=[])

    def accessibility_tree(self):
        """The page's accessibility tree as the browser hands it to screen readers: its root
        AXNode."""
        self.call("Accessibility.enable")
        return AXNode.tree(self.call("Accessibility.getFullAXTree")["nodes"])

    def screenshot(self, path=None, box=None):
        """The page, or the BOX (x, y, width, height) of it, as an Image whose pixel (0, 0) is
        the page's; with PATH, also saved there as PNG."""
        params = {"format": "png"}
        if box:
            box = whole_box(box)
            params["clip"] = {"x": box[0], "y": box[1], "width": box[2], "height": box[3],
                              "scale": 1}
        data = base64.b64decode(self.call("Page.captureScreenshot", **params)["data"])
        if path:
            with open(path, "wb") as file:
                file.write(data)
        return Image(data, box[:2] if box else (0, 0), self.scale)


class ChromiumTablet(Chromium):
    """Chromium as an Android tablet: a touch screen (taps, and characters from the on-screen
    keyboard as an Android tablet sends them, its user agent and all)."""

    name = "Chromium as a tablet"
    can_tap = True
    on_screen_keyboard = True


_KEYS = {
    "Tab": ("Tab", "Tab", 9, ""),
    "Enter": ("Enter", "Enter", 13, "\r"),
    "Escape": ("Escape", "Escape", 27, ""),
    "Backspace": ("Backspace", "Backspace", 8, ""),
    "Space": (" ", "Space", 32, " "),
}


def _character(character):
    if character.isdigit():
        return character, f"Digit{character}", ord(character), character
    if character.isalpha() and character.isascii():
        return character, f"Key{character.upper()}", ord(character.upper()), character
    raise ValueError(f"no key for {character!r}")

