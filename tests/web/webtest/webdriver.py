# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: 2026 Vartik developers
"""WebKit and Firefox driven through W3C WebDriver, each on an X server of its own.

One driver (W3CDriver) speaks WebDriver's commands over either of two transports: HTTP to
WebKitWebDriver, which runs WebKitGTK's MiniBrowser, or Marionette, Firefox's own protocol, to
Firefox itself (Debian has no WebDriver server for Firefox). Both browsers draw with WebGL on
Mesa's software renderer; headless Firefox has no WebGL, so each gets Xvfb. Python's own
library is the client; screenshots are read with Pillow.
"""

import base64
import glob
import json
import os
import shutil
import signal
import socket
import subprocess
import sys
import tempfile
import time
import urllib.error
import urllib.request

from .driver import Driver, ProtocolError
from .image import Image

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..",
                                "support"))
from xvfb import XVFB  # noqa: E402

WEBKIT_DRIVER = shutil.which("WebKitWebDriver")
# Debian installs it beside WebKitGTK's library, out of PATH.
MINIBROWSER = next(iter(sorted(glob.glob("/usr/lib/*/webkit2gtk-4.*/MiniBrowser"))), None)
FIREFOX = shutil.which("firefox-esr") or shutil.which("firefox")

# WebDriver's codes for the keys the drill uses; a character stands for itself.
KEYS = {"Tab": "\ue004", "Enter": "\ue007", "Escape": "\ue00c", "Space": " ",
        "Backspace": "\ue003"}
SHIFT = "\ue008"


def free_port():
    with socket.socket() as probe:
        probe.bind(("127.0.0.1", 0))
        return probe.getsockname()[1]


def end_group(process, timeout=10):
    """Ends PROCESS, started in a session of its own, and what is left of its group (a
    browser's helper processes)."""
    for sent, wait in ((signal.SIGTERM, timeout), (signal.SIGKILL, None)):
        try:
            os.killpg(process.pid, sent)
        except ProcessLookupError:
            pass
        try:
            process.wait(timeout=wait)
            break
        except subprocess.TimeoutExpired:
            pass


def connect(port, process, what, timeout=60):
    """A connection to PORT of 127.0.0.1 once the server of PROCESS listens there."""
    deadline = time.monotonic() + timeout
    while True:
        try:
            return socket.create_connection(("127.0.0.1", port), timeout=300)
        except OSError:
            if process.poll() is not None or time.monotonic() > deadline:
                raise ProtocolError(f"{what} never listened") from None
            time.sleep(0.05)


class HttpTransport:
    """WebDriver's HTTP protocol to a server at URL, its commands named as Marionette names
    them."""

    ROUTES = {
        "WebDriver:Status": ("GET", "/status"),
        "WebDriver:NewSession": ("POST", "/session"),
        "WebDriver:DeleteSession": ("DELETE", "/session/{session}"),
        "WebDriver:Navigate": ("POST", "/session/{session}/url"),
        "WebDriver:ExecuteScript": ("POST", "/session/{session}/execute/sync"),
        "WebDriver:PerformActions": ("POST", "/session/{session}/actions"),
        "WebDriver:ReleaseActions": ("DELETE", "/session/{session}/actions"),
        "WebDriver:TakeScreenshot": ("GET", "/session/{session}/screenshot"),
        "WebDriver:SetWindowRect": ("POST", "/session/{session}/window/rect"),
    }

    def __init__(self, port, process):
        connect(port, process, "WebKitWebDriver").close()
        self.url = f"http://127.0.0.1:{port}"
        self.session = None

    def call(self, command, params=None):
        method, path = self.ROUTES[command]
        data = json.dumps(params or {}).encode() if method == "POST" else None
        request = urllib.request.Request(
            self.url + path.format(session=self.session), data=data, method=method,
            headers={"Content-Type": "application/json; charset=utf-8"})
        try:
            with urllib.request.urlopen(request, timeout=300) as response:
                return json.loads(response.read())["value"]
        except urllib.error.HTTPError as error:
            raise ProtocolError(f"{command}: {error.read().decode()}") from None

    def close(self):
        pass


class MarionetteTransport:
    """Marionette on PORT of 127.0.0.1: each message is LENGTH:JSON, a command
    [0, id, name, parameters] and its reply [1, id, error, result]. Waits for the browser of
    PROCESS to listen."""

    def __init__(self, port, process):
        self._socket = connect(port, process, "Firefox's Marionette")
        self._buffer = b""
        self._next_id = 0
        self.session = None
        self._read()  # its hello: the protocol's level

    def _receive(self):
        chunk = self._socket.recv(1 << 20)
        if not chunk:
            raise ProtocolError("Firefox closed Marionette's connection")
        self._buffer += chunk

    def _read(self):
        while b":" not in self._buffer:
            self._receive()
        length, self._buffer = self._buffer.split(b":", 1)
        length = int(length)
        while len(self._buffer) < length:
            self._receive()
        message, self._buffer = self._buffer[:length], self._buffer[length:]
        return json.loads(message)

    def call(self, command, params=None):
        self._next_id += 1
        message = json.dumps([0, self._next_id, command, params or {}]).encode()
        self._socket.sendall(str(len(message)).encode() + b":" + message)
        while True:
            _, number, error, result = self._read()
            if number == self._next_id:
                break
        if error:
            raise ProtocolError(f"{command}: {error.get('error')}: {error.get('message')}")
        # A command with a value answers {"value": ...}, as over HTTP.
        if isinstance(result, dict) and set(result) == {"value"}:
            return result["value"]
        return result

    def close(self):
        self._socket.close()


class W3CDriver(Driver):
    """The page in a browser that PROCESS runs (the browser, or a driver that starts it) in a
    session of its own, spoken to through TRANSPORT(PROCESS) in a WebDriver session of
    CAPABILITIES. QUIT: the command that ends the session, and the browser with it."""

    quit = ("WebDriver:DeleteSession", None)

    def __init__(self, process, transport, capabilities):
        self._process = process
        self._ratio = None
        try:
            self.transport = transport(process)
            self.transport.session = self.transport.call(
                "WebDriver:NewSession",
                {"capabilities": {"alwaysMatch": capabilities}})["sessionId"]
        except (ProtocolError, OSError):
            end_group(process)
            raise

    def close(self):
        try:
            self.transport.call(*self.quit)
        except (ProtocolError, OSError):
            pass
        self.transport.close()
        end_group(self._process)

    def navigate(self, url):
        self.transport.call("WebDriver:Navigate", {"url": url})

    def set_viewport(self, width, height):
        """The page's viewport WIDTH x HEIGHT page pixels from now on: the browser's window
        sized so, its toolbars and frame around it."""
        inner = (width, height)
        for _ in range(3):
            outer = self.evaluate("[window.outerWidth - window.innerWidth,"
                                  " window.outerHeight - window.innerHeight]")
            self.transport.call("WebDriver:SetWindowRect", {
                "width": inner[0] + outer[0], "height": inner[1] + outer[1]})
            if self.evaluate("[window.innerWidth, window.innerHeight]") == [width, height]:
                return
        raise ProtocolError(f"{self.name} would not make its viewport {width} x {height}")

    def evaluate(self, expression):
        return self.transport.call("WebDriver:ExecuteScript",
                                   {"script": f"return ({expression});", "args": []})

    def _keys(self, values):
        actions = [{"type": kind, "value": value} for value in values
                   for kind in ("keyDown", "keyUp")]
        self.transport.call("WebDriver:PerformActions", {"actions": [
            {"type": "key", "id": "keyboard", "actions": actions}]})

    def key(self, name, shift=False):
        value = KEYS.get(name, name)
        if not shift:
            self._keys([value])
            return
        self.transport.call("WebDriver:PerformActions", {"actions": [
            {"type": "key", "id": "keyboard", "actions": [
                {"type": "keyDown", "value": SHIFT}, {"type": "keyDown", "value": value},
                {"type": "keyUp", "value": value}, {"type": "keyUp", "value": SHIFT}]}]})

    def type(self, text):
        self._keys(list(text))

    def _press(self, pointer, x, y):
        self.transport.call("WebDriver:PerformActions", {"actions": [
            {"type": "pointer", "id": pointer, "parameters": {"pointerType": pointer},
             "actions": [{"type": "pointerMove", "x": round(x), "y": round(y),
                          "origin": "viewport"},
                         {"type": "pointerDown", "button": 0},
                         {"type": "pointerUp", "button": 0}]}]})

    def click(self, x, y):
        self._press("mouse", x, y)

    def tap(self, x, y):
        if not self.can_tap:
            raise ProtocolError(f"{self.name} cannot tap")
        self._press("touch", x, y)

    def screenshot(self, path=None, box=None):
        """The page's viewport, or the BOX (x, y, width, height) of it, as an Image whose pixel
        (0, 0) is the page's; with PATH, also saved there as PNG."""
        data = base64.b64decode(self.transport.call("WebDriver:TakeScreenshot", {"full": False}))
        image = Image(data)
        if self._ratio is None:
            self._ratio = image.picture.width / self.evaluate("window.innerWidth")
        image.ratio = self._ratio
        if box:
            image = image.crop(box)
        if path:
            image.save(path)
        return image


class WebKit(W3CDriver):
    """WebKitGTK's MiniBrowser in automation mode on DISPLAY, through WebKitWebDriver. Its
    touch actions come to the page as a mouse's, so it cannot tap."""

    name = "WebKit"
    missing = [name for name, found in (("WebKitWebDriver (Debian: webkit2gtk-driver)",
                                         WEBKIT_DRIVER),
                                        ("MiniBrowser (Debian: libwebkit2gtk-4.1-0)",
                                         MINIBROWSER), ("Xvfb (Debian: xvfb)", XVFB))
               if not found]

    def __init__(self, display):
        port = free_port()
        server = subprocess.Popen(
            [WEBKIT_DRIVER, f"--port={port}"], env=dict(os.environ, DISPLAY=display.name),
            stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
            start_new_session=True)
        super().__init__(server, lambda process: HttpTransport(port, process),
                         {"webkitgtk:browserOptions": {"binary": MINIBROWSER,
                                                       "args": ["--automation"]}})


# Firefox quiet and offline: no first-run pages, updates, telemetry or downloaded lists.
FIREFOX_PREFERENCES = {
    "browser.shell.checkDefaultBrowser": False,
    "browser.startup.homepage_override.mstone": "ignore",
    "browser.startup.page": 0,
    "browser.aboutwelcome.enabled": False,
    "datareporting.policy.dataSubmissionEnabled": False,
    "datareporting.healthreport.uploadEnabled": False,
    "toolkit.telemetry.reportingpolicy.firstRun": False,
    "toolkit.telemetry.enabled": False,
    "app.update.disabledForTesting": True,
    "app.normandy.enabled": False,
    "extensions.update.enabled": False,
    "network.captive-portal-service.enabled": False,
    "network.connectivity-service.enabled": False,
    "browser.safebrowsing.malware.enabled": False,
    "browser.safebrowsing.phishing.enabled": False,
    "browser.safebrowsing.downloads.enabled": False,
    "browser.safebrowsing.blockedURIs.enabled": False,
    "browser.safebrowsing.update.enabled": False,
    "services.settings.server": "data:,#remote-settings-off",
}


class Firefox(W3CDriver):
    """Firefox, not headless (headless has no WebGL here), on DISPLAY with a profile of its own,
    through Marionette. Its touch actions are touches."""

    name = "Firefox"
    can_tap = True
    quit = ("Marionette:Quit", {"flags": ["eForceQuit"]})
    missing = [name for name, found in (("firefox-esr (Debian: firefox-esr)", FIREFOX),
                                        ("Xvfb (Debian: xvfb)", XVFB)) if not found]

    def __init__(self, display, headless=False, preferences=()):
        """With HEADLESS, no display (and no WebGL); PREFERENCES, (name, value) pairs, are set
        over the quiet ones."""
        self._profile = tempfile.mkdtemp(prefix="vartik-firefox-")
        port = free_port()
        preferences = {**FIREFOX_PREFERENCES, **dict(preferences), "marionette.port": port}
        with open(os.path.join(self._profile, "user.js"), "w") as file:
            file.writelines(f"user_pref({json.dumps(name)}, {json.dumps(value)});\n"
                            for name, value in preferences.items())
        firefox = subprocess.Popen(
            [FIREFOX, "--marionette", "--no-remote", "--profile", self._profile,
             "-new-instance"] + (["--headless"] if headless else []) + ["about:blank"],
            env=dict(os.environ, MOZ_CRASHREPORTER_DISABLE="1",
                     **({} if headless else {"DISPLAY": display.name})),
            stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
            start_new_session=True)
        try:
            super().__init__(firefox, lambda process: MarionetteTransport(port, process), {})
        except (ProtocolError, OSError):
            shutil.rmtree(self._profile, ignore_errors=True)
            raise

    def close(self):
        super().close()
        shutil.rmtree(self._profile, ignore_errors=True)
