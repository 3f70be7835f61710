# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: 2026 Vartik developers
"""Headless Chromium driven through the DevTools protocol, and the page served from 127.0.0.1.

Shared by the browser tests (drill_test.py) and the first-frame bench (bench/web_first_frame.py).
The protocol runs over a pipe (--remote-debugging-pipe), so no port is opened and no client
library is needed; keys and clicks go in as the browser's own input events.
"""

import base64
import email.utils
import functools
import http.server
import json
import os
import shutil
import subprocess
import tempfile
import threading
import time
import zlib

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


class Browser:
    """One headless Chromium with a profile of its own and one page of WIDTH x HEIGHT pixels."""

    def __init__(self, width=1000, height=700, profile=None):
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
        self.send("Emulation.setDeviceMetricsOverride", width=width, height=height,
                  deviceScaleFactor=1, mobile=False)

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

    def wait_for(self, expression, timeout=30.0):
        """Polls EXPRESSION in the page until it is truthy; returns its value, or None."""
        deadline = time.monotonic() + timeout
        while time.monotonic() < deadline:
            value = self.evaluate(expression)
            if value:
                return value
            time.sleep(0.05)
        return None

    def click(self, x, y):
        for kind in ("mouseMoved", "mousePressed", "mouseReleased"):
            self.call("Input.dispatchMouseEvent", type=kind, x=x, y=y, button="left",
                      buttons=1 if kind == "mousePressed" else 0,
                      clickCount=0 if kind == "mouseMoved" else 1)

    def key(self, name, shift=False):
        """Presses and releases a key: a character, or Tab, Enter, Escape, Space."""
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
        for character in text:
            self.key(character)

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
            params["clip"] = {"x": box[0], "y": box[1], "width": box[2], "height": box[3],
                              "scale": 1}
        data = base64.b64decode(self.call("Page.captureScreenshot", **params)["data"])
        if path:
            with open(path, "wb") as file:
                file.write(data)
        return Image(data, box[:2] if box else (0, 0))


_KEYS = {
    "Tab": ("Tab", "Tab", 9, ""),
    "Enter": ("Enter", "Enter", 13, "\r"),
    "Escape": ("Escape", "Escape", 27, ""),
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


class Image:
    """An 8-bit RGB or RGBA PNG as the browser makes it, decoded to rows of RGB triples."""

    def __init__(self, png, origin=(0, 0)):
        self.origin = origin
        assert png[:8] == b"\x89PNG\r\n\x1a\n", "not a PNG"
        position, chunks = 8, []
        while position < len(png):
            length = int.from_bytes(png[position:position + 4], "big")
            kind = png[position + 4:position + 8]
            body = png[position + 8:position + 8 + length]
            if kind == b"IHDR":
                self.width = int.from_bytes(body[0:4], "big")
                self.height = int.from_bytes(body[4:8], "big")
                depth, colour, interlace = body[8], body[9], body[12]
                assert depth == 8 and colour in (2, 6) and interlace == 0, "unexpected PNG form"
                channels = 4 if colour == 6 else 3
            elif kind == b"IDAT":
                chunks.append(body)
            position += 12 + length
        raw = zlib.decompress(b"".join(chunks))
        stride = self.width * channels
        previous = bytearray(stride)
        self._rows = []
        for y in range(self.height):
            start = y * (stride + 1)
            row = _unfilter(raw[start], bytearray(raw[start + 1:start + 1 + stride]), previous,
                            channels)
            self._rows.append(bytes(row[i] for i in range(stride) if i % channels < 3)
                              if channels == 4 else bytes(row))
            previous = row

    def pixel(self, x, y):
        """The colour at page pixel (X, Y)."""
        row = self._rows[y - self.origin[1]]
        x -= self.origin[0]
        return tuple(row[3 * x:3 * x + 3])

    def _inside(self, box):
        x, y, width, height = box
        left, top = self.origin
        return (range(max(y, top), min(y + height, top + self.height)),
                range(max(x, left), min(x + width, left + self.width)))

    def count(self, colour, box, tolerance=0):
        """How many pixels of BOX (x, y, width, height) have COLOUR (r, g, b)."""
        rows, columns = self._inside(box)
        total = 0
        for row in rows:
            for column in columns:
                if all(abs(a - b) <= tolerance for a, b in zip(self.pixel(column, row), colour)):
                    total += 1
        return total

    def extent(self, colour, box, tolerance=0):
        """The smallest (x, y, width, height) holding every pixel of COLOUR within BOX, or None."""
        rows, columns = self._inside(box)
        found = [(column, row) for row in rows for column in columns
                 if all(abs(a - b) <= tolerance for a, b in zip(self.pixel(column, row), colour))]
        if not found:
            return None
        columns = [c for c, _ in found]
        rows = [r for _, r in found]
        return min(columns), min(rows), max(columns) - min(columns) + 1, max(rows) - min(rows) + 1

    def dark(self, box, threshold=128):
        """How many pixels of BOX are darker than THRESHOLD (mean of the three channels)."""
        rows, columns = self._inside(box)
        return sum(1 for row in rows for column in columns
                   if sum(self.pixel(column, row)) < 3 * threshold)


def _unfilter(kind, row, previous, step):
    """Undoes one of PNG's five row filters in place."""
    if kind == 1:
        for i in range(step, len(row)):
            row[i] = (row[i] + row[i - step]) & 0xFF
    elif kind == 2:
        for i in range(len(row)):
            row[i] = (row[i] + previous[i]) & 0xFF
    elif kind == 3:
        for i in range(len(row)):
            left = row[i - step] if i >= step else 0
            row[i] = (row[i] + ((left + previous[i]) >> 1)) & 0xFF
    elif kind == 4:
        for i in range(len(row)):
            a = row[i - step] if i >= step else 0
            b = previous[i]
            c = previous[i - step] if i >= step else 0
            p = a + b - c
            pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
            predictor = a if pa <= pb and pa <= pc else b if pb <= pc else c
            row[i] = (row[i] + predictor) & 0xFF
    return row
