#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: 2026 Vartik developers
"""axe-core's accessibility rules at every screen of a round, in headless Chromium.

    axe_test.py PAGE_FOLDER SHOTS_FOLDER AXE_SCRIPT

The round is the drill's (drill.py), played as web_drill plays it at 1000 x 700; at each of its
screens (the start, the entry check's message box, asking, a wrong answer, a right answer, the
end) axe.run checks the whole document with the rules axe runs by default, and any violation,
whatever its impact, fails the test. AXE_SCRIPT (node_modules/axe-core/axe.min.js, pinned by
package-lock.json) is evaluated through DevTools, which the page's Content-Security-Policy
does not govern; that nothing was refused on its account is checked too. Exits 1 on a
violation or a failed step of the round, 77 (skipped) without Chromium, Pillow or the script.
"""

import json
import os
import sys
import time

sys.dont_write_bytecode = True  # nothing written into the source tree
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import drill  # noqa: E402
from webtest import chromium, image  # noqa: E402
from webtest.server import Server  # noqa: E402

# The screens of a round, as the drill names them when it reaches each.
SCREENS = ("start", "box-whole-number", "asking", "wrong", "right", "ended")

# Each violation as the rule, its impact, what it wants, and the elements it found, with axe's
# own summary of the first; and which of the layer's buttons and fields on show axe did not
# look at, by the rules that name them.
REPORT = """axe.run(document).then((result) => {
  const looked = (id) => ['passes', 'violations', 'incomplete'].flatMap((type) =>
      result[type].filter((rule) => rule.id === id)
          .flatMap((rule) => rule.nodes.map((node) => node.target.join(' '))));
  // Only what is laid out: the layer hidden with the window at the end, before its last
  // elements go, is no more a reader's than axe's.
  const mirrored = (tag) => [...document.querySelectorAll(`#layer ${tag}`)]
      .filter((e) => e.getClientRects().length > 0).map((e) => `#${e.id}`);
  return JSON.stringify({
    violations: result.violations.map((rule) => ({
      id: rule.id, impact: rule.impact, help: rule.help,
      targets: rule.nodes.map((node) => node.target.join(' ')),
      summary: rule.nodes[0]?.failureSummary || '',
    })),
    unread: [...mirrored('button').filter((id) => !looked('button-name').includes(id)),
             ...mirrored('input').filter((id) => !looked('label').includes(id))],
  });
})"""


class AxeDrill(drill.Drill):
    """The drill's round, with axe run wherever the drill reaches a screen; what it found by
    screen in .found."""

    def __init__(self, page, shots, tag, script):
        super().__init__(page, shots, tag)
        self.script = script
        self.found = {}

    def shot(self, name):
        super().shot(name)
        if name not in SCREENS:
            return
        if not self.page.evaluate("typeof axe === 'object'"):
            # Into the page's own world, as the page's scripts run: no isolated world, so axe
            # sees the document and its ARIA as a reader's browser builds them.
            self.page.call("Runtime.evaluate", expression=self.script)
            if not self.page.evaluate("typeof axe === 'object'"):
                self.fail("axe-core did not load into the page")
        started = time.monotonic()
        report = json.loads(self.page.evaluate(REPORT))
        # A layer axe did not read (hidden from it, say) would pass whatever it held.
        if report["unread"]:
            self.fail(f"axe did not check the layer's {', '.join(report['unread'])} at {name}")
        self.found[name] = report["violations"]
        print(f"  axe at {name}: {len(self.found[name])} violations"
              f" ({time.monotonic() - started:.2f} s)")


def describe(found):
    lines = []
    for screen, violations in found.items():
        for rule in violations:
            lines.append(f"{screen}: {rule['id']} ({rule['impact']}): {rule['help']}; at"
                         f" {', '.join(rule['targets'])}\n    {' '.join(rule['summary'].split())}")
    return "\n".join(lines)


def main():
    folder, shots, script_path = sys.argv[1:4]
    lacking = ([] if image.PILLOW else ["Pillow (Debian: python3-pil)"]) + chromium.Chromium.missing
    if not os.path.isfile(script_path):
        lacking.append(f"axe-core ({script_path}; scripts/web.sh installs it)")
    if lacking:
        print(f"missing {', '.join(lacking)}")
        return 77
    with open(script_path, encoding="utf-8") as file:
        script = file.read()
    started = time.monotonic()
    server = Server(folder)
    try:
        with chromium.Chromium() as page:
            page.navigate(server.url + "vartik.html")
            round_ = AxeDrill(page, shots, "axe", script)
            try:
                drill.check_page(page, server.url)
                drill.play(round_)
                drill.nothing_refused(round_)
            except drill.Failure as failure:
                print(f"FAIL: {failure}")
                return 1
    finally:
        server.close()
    unchecked = [screen for screen in SCREENS if screen not in round_.found]
    if unchecked:
        print(f"FAIL: the round never reached {', '.join(unchecked)}")
        return 1
    if any(round_.found.values()):
        print(f"FAIL: axe found violations\n{describe(round_.found)}")
        return 1
    print(f"PASS (axe at {len(SCREENS)} screens, {time.monotonic() - started:.0f} s)")
    return 0


if __name__ == "__main__":
    sys.exit(main())
