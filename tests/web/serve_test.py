#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: 2026 Vartik developers
"""The page put on a real web server as docs/web.md tells a school to, and played from it.

    serve_test.py PAGE_FOLDER SHOTS_FOLDER [nginx | apache]

The server (Debian's nginx with its brotli module, or Apache with the modules Debian turns on)
is configured with the doc's own lines for it, read out of the doc (webtest/servers.py), and
serves a copy of the folder at /vartik/. Every file of the folder is asked for as three kinds
of browser ask: one that takes brotli, one that takes gzip only, one that takes neither. Each
must come as its type (.wasm as application/wasm, the manifest as application/manifest+json),
as the compressed copy the browser can read where there is one (and marked to vary with what
it asked), else plain; the files whose names carry a hash kept for a year and never asked
again (immutable), every other one (the page, its modules, the manifest, the service worker)
asked again each time (no-cache), which costs a 304 when nothing changed. The folder's own
address is the page. Then a whole round is played through the server in Chromium (drill.py),
which must have taken the program compressed. Exits 1 when a check fails, 77 (skipped) when
the server, Chromium or Pillow is missing.
"""

import http.client
import os
import shutil
import sys
import tempfile
import time

sys.dont_write_bytecode = True  # nothing written into the source tree
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import drill  # noqa: E402
from webtest import chromium, image, servers  # noqa: E402

TYPES = {".html": "text/html", ".css": "text/css", ".js": "text/javascript",
         ".wasm": "application/wasm", ".webmanifest": "application/manifest+json",
         ".png": "image/png", ".txt": "text/plain"}
# Each kind of browser: what it asks for, and the encodings it can read, best first.
CLIENTS = (("brotli", "gzip, deflate, br", ("br", "gzip")),
           ("gzip", "gzip, deflate", ("gzip",)),
           ("neither", None, ()))
SUFFIXES = {"br": ".br", "gzip": ".gz"}
YEAR = 365 * 24 * 3600


def hashed(name, program):
    """Whether NAME is one of the program's files, PROGRAM, under a name that carries their
    hash (vartik.<hash>, where a page from before had plain vartik)."""
    return "." in program and name in (program + ".js", program + ".wasm")


def get(port, path, accept=None, headers=()):
    connection = http.client.HTTPConnection("127.0.0.1", port, timeout=30)
    try:
        connection.request("GET", path, headers={
            **({"Accept-Encoding": accept} if accept is not None else {}), **dict(headers)})
        response = connection.getresponse()
        return response, response.read()
    finally:
        connection.close()


def directives(response):
    return {part.strip().lower() for part in (response.getheader("Cache-Control") or "")
            .split(",") if part.strip()}


def check_file(server, folder, name, program):
    """What the server sends of NAME to each kind of browser; the failures."""
    failures = []
    path = "/" + servers.PLACE + name
    kind = TYPES.get(os.path.splitext(name)[1])
    for client, accept, readable in CLIENTS:
        response, body = get(server.port, path, accept)
        what = f"{name} to a browser that takes {client}"
        if response.status != 200:
            failures.append(f"{what}: {response.status}")
            continue
        sent_type = (response.getheader("Content-Type") or "").split(";")[0].strip()
        if sent_type != kind:
            failures.append(f"{what} comes as {sent_type!r}, not {kind}")
        encoding = next((e for e in readable
                         if os.path.exists(os.path.join(folder, name + SUFFIXES[e]))), None)
        sent_encoding = response.getheader("Content-Encoding")
        if sent_encoding != encoding:
            failures.append(f"{what} comes encoded {sent_encoding!r}, not {encoding!r}")
        copy = os.path.join(folder, name + (SUFFIXES[encoding] if encoding else ""))
        with open(copy, "rb") as file:
            if body != file.read():
                failures.append(f"{what} is not {os.path.basename(copy)} ({len(body)} bytes)")
        if encoding and "accept-encoding" not in (response.getheader("Vary") or "").lower():
            failures.append(f"{what} does not vary with Accept-Encoding: a cache between"
                            " would hand it to a browser that cannot read it")
        language = response.getheader("Content-Language")
        if language not in (None, "cs"):
            failures.append(f"{what} is said to be in the language {language!r}")
        cache = directives(response)
        if hashed(name, program):
            ages = [int(d.split("=")[1]) for d in cache if d.startswith("max-age=")]
            if not ages or ages[0] < YEAR or "immutable" not in cache:
                failures.append(f"{what} is kept {sorted(cache)}, not for a year, immutable")
        elif "no-cache" not in cache or "immutable" in cache:
            failures.append(f"{what} is kept {sorted(cache)}, not asked for again (no-cache)")
        elif client == "brotli":
            # Asked again, it costs nothing when nothing changed.
            validators = [(header, response.getheader(name))
                          for header, name in (("If-None-Match", "ETag"),
                                               ("If-Modified-Since", "Last-Modified"))
                          if response.getheader(name)]
            again, _ = get(server.port, path, accept, validators)
            if again.status != 304:
                failures.append(f"{what}, asked again unchanged, comes whole ({again.status})")
    return failures


def check_headers(server, folder):
    with open(os.path.join(folder, "vartik.html"), encoding="utf-8") as page:
        program = page.read().split('data-program="', 1)[1].split('"', 1)[0]
    names = sorted(n for n in os.listdir(folder)
                   if not n.endswith((".br", ".gz")) and not n.startswith("."))
    failures = []
    for name in names:
        failures.extend(check_file(server, folder, name, program))
    # The folder's own address is the page.
    for client, accept, _ in CLIENTS:
        response, body = get(server.port, "/" + servers.PLACE, accept)
        _, page = get(server.port, "/" + servers.PLACE + "vartik.html", accept)
        sent_type = (response.getheader("Content-Type") or "").split(";")[0]
        if response.status != 200 or body != page or sent_type != "text/html":
            failures.append(f"the folder's address to a browser that takes {client} is not the"
                            f" page ({response.status}, {sent_type})")
    print(f"{len(names)} files, each asked for by {len(CLIENTS)} kinds of browser")
    return failures


def play(server, shots):
    url = server.url + servers.PLACE
    with chromium.Chromium() as page:
        page.navigate(url + "vartik.html")
        drill.check_page(page, url)
        drill.play(drill.Drill(page, shots, f"served-{server.name}"))
        # Where the browser reads brotli (Chromium does from 127.0.0.1), the program came as
        # the copy: far fewer bytes over the wire than it has.
        sizes = page.evaluate(
            "performance.getEntriesByType('resource').filter(e => e.name.endsWith('.wasm'))"
            ".map(e => [e.transferSize, e.decodedBodySize])[0]")
        if not sizes or sizes[0] * 2 > sizes[1]:
            raise drill.Failure(f"the program came uncompressed ({sizes})")
        print(f"  the program: {sizes[0]} bytes over the wire for {sizes[1]}")


def main():
    folder, shots = os.path.abspath(sys.argv[1]), sys.argv[2]
    kind = sys.argv[3] if len(sys.argv) > 3 else "nginx"
    server_class = servers.SERVERS[kind]
    lacking = server_class.missing + chromium.Chromium.missing + image.MISSING
    if lacking:
        print(f"missing {', '.join(lacking)}")
        return 77
    started = time.monotonic()
    with tempfile.TemporaryDirectory(prefix="vartik-site-") as site:
        os.chmod(site, 0o755)  # the server's workers are not root
        served = os.path.join(site, servers.PLACE)
        shutil.copytree(folder, served)
        try:
            server = server_class(site)
        except RuntimeError as error:
            print(f"FAIL: {error}")
            return 1
        with server:
            server.put(served)
            failures = check_headers(server, served)
            for failure in failures:
                print(f"FAIL: {failure}")
            if failures:
                print(server.log())
                return 1
            try:
                play(server, shots)
            except drill.Failure as failure:
                print(f"FAIL: through {kind}: {failure}")
                print(server.log())
                return 1
    print(f"PASS ({kind}, {time.monotonic() - started:.0f} s)")
    return 0


if __name__ == "__main__":
    sys.exit(main())
