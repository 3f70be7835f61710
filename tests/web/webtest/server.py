# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: 2026 Vartik developers
"""The page's folder served over HTTP from 127.0.0.1, as a web server would serve it."""

import email.utils
import functools
import http.server
import os
import threading


class Server:
    """The page's FOLDER over HTTP on a free port of 127.0.0.1; its address in .url."""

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
