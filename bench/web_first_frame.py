#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: 2026 Vartik developers
"""Time from navigation to the first frame of the web page, against a bare window's page.

    web_first_frame.py RUNS NAME=FOLDER/PAGE.html ...

Each page is served from 127.0.0.1 and opened in headless Chromium, the pages taking turns.
Cold: a new browser profile (nothing cached, nothing compiled). Warm: the same page loaded
again in that profile (the .wasm from the HTTP cache, its compiled code from the browser's
code cache). The first frame is the first WebGL draw call into the page's canvas, timed
from the start of navigation (performance.now()); Qt draws the window's first frame with it.
The server sends the compressed copies beside the files where there are any, as a real server
would; the bytes over the wire are what the page's loads took by then (Resource Timing's
transferSize: bodies as sent, with headers). Prints the median and spread of each, each page's
median over the first page's, and the bytes over the wire of each page, cold and warm.
"""

import os
import statistics
import sys

sys.dont_write_bytecode = True  # nothing written into the source tree
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests", "web"))
from webtest import chromium  # noqa: E402
from webtest.server import Server  # noqa: E402

# Notes the time of the first draw call of any WebGL context of the page.
FIRST_DRAW_PROBE = """
(() => {
  for (const context of [WebGLRenderingContext, WebGL2RenderingContext]) {
    for (const name of ['drawArrays', 'drawElements']) {
      const draw = context.prototype[name];
      context.prototype[name] = function (...args) {
        if (window.vartikFirstDraw === undefined) window.vartikFirstDraw = performance.now();
        return draw.apply(this, args);
      };
    }
  }
})();
"""


def first_frame(page, url):
    page.navigate(url)
    value = page.wait_for("window.vartikFirstDraw", timeout=240)
    if value is None:
        raise RuntimeError(f"{url} drew nothing in 240 s")
    return value


# Bytes the page's document and every file it fetched took over the wire so far.
TRANSFERRED = """
performance.getEntriesByType('navigation').concat(performance.getEntriesByType('resource'))
  .reduce((sum, entry) => sum + entry.transferSize, 0)
"""


def main():
    runs = int(sys.argv[1])
    pages = [argument.split("=", 1) for argument in sys.argv[2:]]
    # Without the tests' console recorder: the times and bytes are the page's own.
    servers = {name: Server(os.path.dirname(path), keep_console=False) for name, path in pages}
    times = {(name, kind): [] for name, _ in pages for kind in ("cold", "warm")}
    wire = {}
    try:
        for run in range(runs):
            order = pages if run % 2 == 0 else list(reversed(pages))
            for name, path in order:
                url = servers[name].url + os.path.basename(path)
                with chromium.Chromium() as page:
                    page.call("Page.addScriptToEvaluateOnNewDocument", source=FIRST_DRAW_PROBE)
                    times[name, "cold"].append(first_frame(page, url))
                    wire[name, "cold"] = page.evaluate(TRANSFERRED)
                    page.navigate("about:blank")
                    times[name, "warm"].append(first_frame(page, url))
                    wire[name, "warm"] = page.evaluate(TRANSFERRED)
    finally:
        for server in servers.values():
            server.close()

    floor = {kind: statistics.median(times[pages[0][0], kind]) for kind in ("cold", "warm")}
    print(f"{'page':<12}{'load':<6}{'median ms':>10}{'min ms':>9}{'max ms':>9}"
          f"{'ratio':>8}  ({runs} runs)")
    for name, _ in pages:
        for kind in ("cold", "warm"):
            values = times[name, kind]
            median = statistics.median(values)
            print(f"{name:<12}{kind:<6}{median:>10.0f}{min(values):>9.0f}{max(values):>9.0f}"
                  f"{median / floor[kind]:>8.2f}")
    for name, _ in pages:
        print(f"{name}: {wire[name, 'cold']:,} bytes over the wire cold, "
              f"{wire[name, 'warm']:,} warm")
    return 0


if __name__ == "__main__":
    sys.exit(main())
