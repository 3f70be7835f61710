# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: 2026 Vartik developers
"""The page's folder served over HTTP from 127.0.0.1, as a web server would serve it, with the
test's recorders put into every HTML page: of the page's console, and of what the program
reports of its windows."""

import email.utils
import functools
import hashlib
import http.server
import io
import os
import re
import threading
import urllib.parse

# The recorders, at paths of the server's own that no page's file takes: the console's
# (console.js) first, a classic script that runs before anything else; then the program's
# reports (reports.js), a module, which runs before the page's own modules.
_HERE = os.path.dirname(os.path.abspath(__file__))
_RECORDERS = {"/.test/console.js": os.path.join(_HERE, "console.js"),
              "/.test/reports.js": os.path.join(_HERE, "reports.js")}
_RECORDER_TAGS = (b'<script src="/.test/console.js"></script>'
                  b'<script type="module" src="/.test/reports.js"></script>')
_HEAD = re.compile(rb"<head(?:\s[^>]*)?>", re.IGNORECASE)


class Server:
    """The page's FOLDER over HTTP on a free port of 127.0.0.1; its address in .url. With
    KEEP_CONSOLE, every HTML page is sent with the recorders as the first elements of its
    <head>: of its console (console.js), for Driver.console(), and of the program's reports
    (reports.js), for webtest.program; the bench times the page without them."""

    def __init__(self, folder, keep_console=True):
        handler = functools.partial(_QuietHandler, directory=folder)
        self._server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), handler)
        self._server.keep_console = keep_console
        self.url = f"http://127.0.0.1:{self._server.server_address[1]}/"
        self._thread = threading.Thread(target=self._server.serve_forever, daemon=True)
        self._thread.start()

    def close(self):
        self._server.shutdown()
        self._server.server_close()


# The page's service worker, which keeps each file it lists only as the SHA-256 it lists.
_WORKER = "sw.js"
_LISTED = re.compile(rb"\['([^']+\.html)', '([0-9a-f]{64})'\]")
_LIST_END = re.compile(rb"^\];", re.MULTILINE)


def _recorded(path):
    """The HTML page at PATH with the recorders as the first elements of its <head>."""
    with open(path, "rb") as file:
        return _HEAD.sub(lambda head: head[0] + _RECORDER_TAGS, file.read(), count=1)


def _worker_of_recorded(path):
    """The service worker at PATH listing each HTML page as it is sent, recorders and all, so
    that the page it keeps (and serves from then on) has them too, and listing the recorders
    themselves, so that a page played offline keeps its console and its reports as well."""
    folder = os.path.dirname(path)

    def listed(entry):
        page = os.path.join(folder, entry[1].decode())
        return b"['%s', '%s']" % (entry[1], hashlib.sha256(_recorded(page)).hexdigest().encode())

    with open(path, "rb") as file:
        worker = _LISTED.sub(listed, file.read())
    recorders = b""
    for address, recorder in _RECORDERS.items():
        with open(recorder, "rb") as file:
            recorders += b"  ['%s', '%s'],\n" % (address.encode(),
                                                  hashlib.sha256(file.read()).hexdigest().encode())
    return _LIST_END.sub(lambda end: recorders + end[0], worker, count=1)


class _QuietHandler(http.server.SimpleHTTPRequestHandler):
    # Browsers compile a .wasm while it downloads only when it comes with this type.
    extensions_map = {**http.server.SimpleHTTPRequestHandler.extensions_map,
                      ".wasm": "application/wasm", ".js": "text/javascript"}

    def log_message(self, *args):
        pass

    def send_head(self):
        """A file's compressed copy beside it (.br, .gz) where the browser takes that encoding,
        as the servers in docs/web.md send it; an HTML page whole, with the recorders in it; the
        recorders themselves. Each with the validators that let a reload use the browser's
        cache."""
        recorder = _RECORDERS.get(urllib.parse.urlsplit(self.path).path)
        if recorder:
            return self._send(recorder, "text/javascript")
        path = self.translate_path(self.path)
        if self.server.keep_console and path.endswith(".html") and os.path.isfile(path):
            return self._send(path, self.guess_type(path), body=_recorded(path))
        if self.server.keep_console and os.path.basename(path) == _WORKER and os.path.isfile(path):
            return self._send(path, self.guess_type(path), body=_worker_of_recorded(path))
        accepted = {part.split(";")[0].strip() for part in
                    self.headers.get("Accept-Encoding", "").split(",")}
        for encoding, suffix in (("br", ".br"), ("gzip", ".gz")):
            if encoding in accepted and os.path.isfile(path + suffix):
                return self._send(path + suffix, self.guess_type(path), encoding)
        return super().send_head()

    def _send(self, path, content_type, encoding=None, body=None):
        """The headers for the file at PATH, or for BODY made from it, and what to send after
        them: None where the browser's copy is as new (304)."""
        stat = os.stat(path)
        modified = email.utils.formatdate(int(stat.st_mtime), usegmt=True)
        if self.headers.get("If-Modified-Since") == modified:
            self.send_response(304)
            self.end_headers()
            return None
        self.send_response(200)
        self.send_header("Content-Type", content_type)
        if encoding:
            self.send_header("Content-Encoding", encoding)
        self.send_header("Content-Length", str(stat.st_size if body is None else len(body)))
        self.send_header("Last-Modified", modified)
        if encoding:
            self.send_header("Vary", "Accept-Encoding")
        self.end_headers()
        if body is not None:
            return io.BytesIO(body)
        return open(path, "rb")  # noqa: SIM115 (the caller copies and closes it)
