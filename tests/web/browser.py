# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: 2026 Vartik developers
"""Headless Chromium driven through the DevTools protocol, and the page served from 127.0.0.1.

Shared by the browser tests (drill_test.py, with the other browsers' drivers in webdriver.py)
and the first-frame bench (bench/web_first_frame.py). The protocol runs over a pipe
(--remote-debugging-pipe), so no port is opened and no client library is needed; keys, clicks
and taps go in as the browser's own input events. Screenshots are read with Pillow (Debian:
python3-pil), which the bench does without.
"""

import base64
import email.utils
import functools
import http.server
import io
import json
import math
import os
import re
import shutil
import subprocess
import tempfile
import threading
import time

try:
    from PIL import Image as _Picture
    from PIL import ImageChops
except ImportError:
    _Picture = ImageChops = None

CHROMIUM = shutil.which("chromium") or shutil.which("chromium-browser")


class Server:
    """The page's folder over HTTP on a free port of 127.0.0.1, as a web server would serve it."""

    def __init__(self, folder):
        handler = functools.partial(_QuietHandler, directory=folder)
        self._server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), handler)
        self.url = f"http://127.0.0.1:{self._server.server_address[1]}/"
        self._thread = threading.Thread(target=self._server.serve_forever, daemon=True)
        self._thread.start()

    def close(self):
        self._server.shutdown()
        self._server.server_close()


class _QuietHandler(http.server.SimpleHTTPRequestHandler):
    # Browsers compile a .wasm while it downloads only when it comes with this type.
    extensions_map = {**http.server.SimpleHTTPRequestHandler.extensions_map,
                      ".wasm": "application/wasm", ".js": "text/javascript"}

    def log_message(self, *args):
        pass

    def send_head(self):
        """A file's compressed copy beside it (.br, .gz) where the browser takes that encoding,
        as the servers in docs/web.md send it; with the validators that let a reload use the
        browser's cache."""
        path = self.translate_path(self.path)
        accepted = {part.split(";")[0].strip() for part in
                    self.headers.get("Accept-Encoding", "").split(",")}
        for encoding, suffix in (("br", ".br"), ("gzip", ".gz")):
            if encoding not in accepted or not os.path.isfile(path + suffix):
                continue
            stat = os.stat(path + suffix)
            modified = email.utils.formatdate(int(stat.st_mtime), usegmt=True)
            if self.headers.get("If-Modified-Since") == modified:
                self.send_response(304)
                self.end_headers()
                return None
            self.send_response(200)
            self.send_header("Content-Type", self.guess_type(path))
            self.send_header("Content-Encoding", encoding)
            self.send_header("Content-Length", str(stat.st_size))
            self.send_header("Last-Modified", modified)
            self.send_header("Vary", "Accept-Encoding")
            self.end_headers()
            return open(path + suffix, "rb")  # noqa: SIM115 (the caller copies and closes it)
        return super().send_head()


class ProtocolError(RuntimeError):
    pass


class Driver:
    """What the drill's play-through asks of a browser, whichever it is: navigate, evaluate (a
    JavaScript expression's value), key, type, click and tap in page pixels, screenshot, and
    accessibility_tree where the browser hands the tree out. CAN_TAP: touches reach the page as
    touches. ON_SCREEN_KEYBOARD: typed characters come as a tablet's on-screen keyboard sends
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


class Browser(Driver):
    """One headless Chromium with a profile of its own and one page of WIDTH x HEIGHT pixels at
    SCALE device pixels each; MOBILE lays the page out as a phone or tablet does (its viewport
    tag obeyed). TOUCH: a touch screen (taps, and characters from the on-screen keyboard as an
    Android tablet sends them, its user agent and all), set before any page loads, as the
    toolkit looks for touch points once, at start."""

    name = "Chromium"

    def __init__(self, width=1000, height=700, profile=None, scale=1, mobile=False,
                 touch=False):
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
        if os.geteuid() == 0:
            arguments.insert(1, "--no-sandbox")  # Chromium's sandbox refuses to run as root
        # close_fds=False: the pipes are duplicated to 3 and 4 after the fork; every other
        # descriptor Python opens is closed on exec anyway.
        self._process = subprocess.Popen(
            arguments, stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
            stderr=open(os.path.join(self.profile, "chromium.log"), "wb"),
            close_fds=False, preexec_fn=pipes_as_3_and_4)
        os.close(command_read)
        os.close(reply_write)
        self._buffer = b""
        self._next_id = 0
        self.events = []
        self.console = []
        target = self.call("Target.getTargets")["targetInfos"]
        page = next(t for t in target if t["type"] == "page")
        self._session = self.call("Target.attachToTarget", targetId=page["targetId"],
                                  flatten=True)["sessionId"]
        self.send("Page.enable")
        self.send("Runtime.enable")
        self.can_tap = self.on_screen_keyboard = touch
        if touch:
            self.name = "Chromium as a tablet"
            self.call("Emulation.setTouchEmulationEnabled", enabled=True, maxTouchPoints=5)
            agent = self.call("Browser.getVersion", session=False)["userAgent"]
            self.call("Emulation.setUserAgentOverride", platform="Linux armv8l",
                      userAgent=re.sub(r"\(X11; [^)]*\)", "(Linux; Android 14; Tablet)",
                                       agent.replace("HeadlessChrome", "Chrome")))
        self.emulate(width, height, scale, mobile)

    def emulate(self, width, height, scale=1, mobile=False):
        """The page's viewport from now on: WIDTH x HEIGHT page pixels of SCALE device pixels."""
        self.scale = scale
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

    def __enter__(self):
        return self

    def __exit__(self, *exc):
        self.close()

    # The protocol: JSON messages ended by a NUL byte each way.
    def _read_message(self, deadline):
        while b"\0" not in self._buffer:
            if time.monotonic() > deadline:
                raise ProtocolError("the browser did not answer in time")
            chunk = os.read(self._reply_read, 1 << 16)
            if not chunk:
                raise ProtocolError("the browser closed the pipe")
            self._buffer += chunk
        message, self._buffer = self._buffer.split(b"\0", 1)
        return json.loads(message)

    def call(self, method, session=True, timeout=30, **params):
        """Sends METHOD to the page (or, with session=False, to the browser) and returns its
        result; events that come meanwhile are kept in self.events."""
        self._next_id += 1
        message = {"id": self._next_id, "method": method, "params": params}
        if session and getattr(self, "_session", None):
            message["sessionId"] = self._session
        os.write(self._command_write, json.dumps(message).encode() + b"\0")
        deadline = time.monotonic() + timeout
        while True:
            reply = self._read_message(deadline)
            if reply.get("id") == self._next_id:
                if "error" in reply:
                    raise ProtocolError(f"{method}: {reply['error']}")
                return reply.get("result", {})
            if "method" in reply:
                self._note_event(reply)

    send = call

    def _note_event(self, event):
        if event["method"] == "Runtime.consoleAPICalled":
            self.console.append(" ".join(str(a.get("value", a.get("description", "")))
                                         for a in event["params"]["args"]))
        elif event["method"] == "Runtime.exceptionThrown":
            self.console.append(str(event["params"]["exceptionDetails"]))
        self.events.append(event)

    # What a test does with the page.
    def navigate(self, url):
        self.call("Page.navigate", url=url)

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
        AXNode, nodes the browser ignores left out (their children take their place)."""
        self.call("Accessibility.enable")
        found = self.call("Accessibility.getFullAXTree")["nodes"]
        nodes = {node["nodeId"]: node for node in found}
        root = next(node for node in found if "parentId" not in node)

        def build(node):
            children = []
            for child in node.get("childIds", []):
                if child in nodes:
                    kept = build(nodes[child])
                    children.extend(kept.children if nodes[child].get("ignored") else [kept])
            return AXNode(node, children)

        return build(root)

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


class AXNode:
    """One node of the accessibility tree: role, name, description, value, its properties (as
    a dict: focused, live, readonly, ...) and children."""

    def __init__(self, node, children):
        def value(key):
            return str(node.get(key, {}).get("value", ""))

        self.role = value("role")
        self.name = value("name")
        self.description = value("description")
        self.value = value("value")
        # Relations (activedescendant) name the DOM nodes they point to.
        self.properties = {p["name"]: p["value"].get(
            "value", [r.get("backendDOMNodeId") for r in p["value"].get("relatedNodes", [])])
            for p in node.get("properties", [])}
        self.dom_node = node.get("backendDOMNodeId")
        self.children = children

    def walk(self):
        yield self
        for child in self.children:
            yield from child.walk()

    def find(self, role, name=None):
        """The first node of ROLE (and NAME, when given, runs of blanks aside), or None."""
        return next((n for n in self.walk() if n.role == role
                     and (name is None or " ".join(n.name.split()) == name)), None)

    def focused(self):
        """The node a screen reader reads as focused: the focused node, or its active
        descendant."""
        node = ([None] + [n for n in self.walk() if n.properties.get("focused")])[-1]
        descendant = node and node.properties.get("activedescendant")
        if descendant:
            return next((n for n in self.walk() if n.dom_node == descendant[0]), node)
        return node

    def text(self):
        """What the node reads as: the texts within it, one after another."""
        return " ".join(n.name for n in self.walk() if n.role in ("StaticText", "text") and n.name)

    def dump(self, depth=0):
        line = "  " * depth + f"{self.role} {self.name!r}"
        for label, value in (("desc", self.description), ("value", self.value)):
            if value:
                line += f" {label} {value!r}"
        line += "".join(f" {key}" if value is True else f" {key}={value}"
                        for key, value in self.properties.items()
                        if key in ("focused", "live", "readonly", "modal", "hidden"))
        return "\n".join([line] + [child.dump(depth + 1) for child in self.children
                                   if child.role != "InlineTextBox"])


# A tolerance that takes the blends of a pure colour (Image.count, Image.extent).
BLENDED = "blended"


class Image:
    """A screenshot in RGB, read in page pixels (CSS pixels): ORIGIN is the page's point at its
    top left corner, RATIO how many of its pixels a page pixel takes across (the device's
    scale). Its methods take page coordinates, whatever the ratio."""

    def __init__(self, png, origin=(0, 0), ratio=1, picture=None):
        self.picture = picture or _Picture.open(io.BytesIO(png)).convert("RGB")
        self.origin = origin
        self.ratio = ratio

    def crop(self, box):
        """BOX (x, y, width, height) of the page, whole page pixels taken outward, as an Image."""
        x, y, width, height = whole_box(box)
        left, top, right, bottom = self._pixels((x, y, width, height))
        return Image(None, (x, y), self.ratio, self.picture.crop((left, top, right, bottom)))

    def save(self, path):
        self.picture.save(path)

    def _pixels(self, box):
        """BOX of the page as (left, top, right, bottom) of the picture, within it."""
        x, y, width, height = box
        corners = ((x - self.origin[0]) * self.ratio, (y - self.origin[1]) * self.ratio,
                   (x + width - self.origin[0]) * self.ratio,
                   (y + height - self.origin[1]) * self.ratio)
        size = self.picture.size * 2
        return tuple(min(max(round(corner), 0), limit) for corner, limit in zip(corners, size))

    def pixel(self, x, y):
        """The colour at page pixel (X, Y)."""
        return self.picture.getpixel((math.floor((x - self.origin[0]) * self.ratio),
                                      math.floor((y - self.origin[1]) * self.ratio)))

    def _mask(self, colour, box, tolerance):
        """The pixels of BOX within TOLERANCE of COLOUR as a mask (255 where they are), and its
        top left corner in the picture. A TOLERANCE of BLENDED takes a pure COLOUR (each channel
        0 or 255) where its own channels are bright and stand clear of the others, as they do
        where a picture shrunk by the browser blends it with a light grey or white beside it
        (but not with a dark frame)."""
        left, top, right, bottom = self._pixels(box)
        bands = self.picture.crop((left, top, right, bottom)).split()
        if tolerance == BLENDED:
            own = [band for band, wanted in zip(bands, colour) if wanted]
            others = [band for band, wanted in zip(bands, colour) if not wanted]
            lowest = functools.reduce(ImageChops.darker, own)
            highest = functools.reduce(ImageChops.lighter, others)
            clear = ImageChops.subtract(lowest, highest).point(
                [255 if value >= 100 else 0 for value in range(256)])
            bright = lowest.point([255 if value >= 200 else 0 for value in range(256)])
            return ImageChops.darker(clear, bright), (left, top)
        masks = [band.point([255 if abs(value - wanted) <= tolerance else 0
                             for value in range(256)]) for band, wanted in zip(bands, colour)]
        return ImageChops.darker(ImageChops.darker(masks[0], masks[1]), masks[2]), (left, top)

    def count(self, colour, box, tolerance=0):
        """How much of BOX (x, y, width, height) has COLOUR (r, g, b) within TOLERANCE, in page
        pixels."""
        mask, _ = self._mask(colour, box, tolerance)
        return mask.histogram()[255] / self.ratio ** 2

    def extent(self, colour, box, tolerance=0):
        """The smallest (x, y, width, height) of the page holding every pixel of COLOUR within
        TOLERANCE within BOX, or None."""
        mask, (left, top) = self._mask(colour, box, tolerance)
        found = mask.getbbox()
        if not found:
            return None
        x0, y0, x1, y1 = found
        return (self.origin[0] + (left + x0) / self.ratio, self.origin[1] + (top + y0) / self.ratio,
                (x1 - x0) / self.ratio, (y1 - y0) / self.ratio)

    def dark(self, box, threshold=128):
        """How much of BOX is darker than THRESHOLD (the mean of the three channels, rounded),
        in page pixels."""
        left, top, right, bottom = self._pixels(box)
        mean = self.picture.crop((left, top, right, bottom)).convert(
            "L", (1 / 3, 1 / 3, 1 / 3, 0))
        return mean.point([255 if value < threshold else 0 for value in range(256)]
                          ).histogram()[255] / self.ratio ** 2


def whole_box(box):
    """BOX (x, y, width, height) widened to whole page pixels."""
    left, top = math.floor(box[0]), math.floor(box[1])
    return (left, top, math.ceil(box[0] + box[2]) - left, math.ceil(box[1] + box[3]) - top)
