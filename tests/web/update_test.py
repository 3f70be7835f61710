#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: 2026 Vartik developers
"""A new version put out while pupils play, through nginx configured as docs/web.md says: the
page is never half one version and half the other.

    update_test.py PAGE_FOLDER SHOTS_FOLDER

Build 2 is made from build 1 (webtest/builds.py: a byte changed in every file, the program
renamed, the worker's list rewritten), and the school replaces the folder with it, whole, as
the doc tells it to. Which build each file the page took came from is told by its bytes, as
Chromium hands them out (DevTools' Network domain); the worker's versions as Chromium reports
them (its ServiceWorker domain).

  A clean update: build 1 visited; build 2 put on the server; the page loaded again in the same
  tab takes every file from build 1, from the worker, while the new version is taken in whole
  and waits; a round is played on it; a second tab opened beside it is build 1 too; every tab
  closed and the page opened anew, every file is build 2, and build 1's files are deleted.
  An update cut off: build 1 visited; build 2 put on the server, and while the new worker takes
  it in, half its files come and then the server goes away; the new version is dropped, and
  the page loaded again, and then opened anew, is build 1 whole, and a round is played on it.
  Then a folder copied over file by file and broken off half way (build 2's files in the order
  of their names up to the page: its modules, its worker and its program; build 1's page, icon
  and manifest): the new worker refuses the files that are not its version's, and the page
  stays build 1. Once build 2 is whole on the server again, the next start takes it in, and the
  start after that is build 2.

Exits 1 when a check fails, 77 (skipped) when nginx, its brotli module, Chromium or Pillow is
missing.
"""

import base64
import os
import re
import shutil
import sys
import tempfile
import time

sys.dont_write_bytecode = True  # nothing written into the source tree
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import drill  # noqa: E402
from webtest import builds, chromium, image, servers  # noqa: E402
from webtest.driver import ProtocolError  # noqa: E402

# What the page itself takes, as opposed to what the browser takes for itself (the manifest
# and its icons), which may or may not come in a load.
PAGE_FILES = (".html", ".css", ".js", ".wasm")
_LISTED = re.compile(r"\['([^']+)', '[0-9a-f]{64}'\]")
_VERSIONS = "ServiceWorker.workerVersionUpdated"


class Site:
    """The web server's root, with the page's folder at servers.PLACE, served by SERVER."""

    def __init__(self, root, server_class):
        self.root = root
        self.folder = os.path.join(root, servers.PLACE)
        self.server = server_class(root)

    def put(self, *builds_in_layers):
        """The folder replaced, as the doc tells a school: the new one copied beside it whole,
        then renamed over it. With more than one build, each one's files copied over the ones
        before, as a copy broken off half way would leave it."""
        new = self.folder.rstrip("/") + ".new"
        for layer in builds_in_layers:
            shutil.copytree(layer, new, dirs_exist_ok=True)
        self.server.put(new)
        old = self.folder.rstrip("/") + ".old"
        if os.path.exists(self.folder):
            os.rename(self.folder, old)
        os.rename(new, self.folder)
        shutil.rmtree(old, ignore_errors=True)


class Tab:
    """What the driver's page took as it loaded: each file's name and bytes, and whether the
    worker handed it over, from Chromium's Network domain; and the worker's versions from its
    ServiceWorker domain. Follows the driver into each new tab (follow())."""

    def __init__(self, page):
        self.page = page
        self.versions = {}
        self.follow()

    def follow(self):
        self.page.call("Network.enable", maxTotalBufferSize=200_000_000,
                       maxResourceBufferSize=50_000_000)
        self.page.call("ServiceWorker.enable")

    def load(self, url):
        """URL loaded, the program started; returns {name: (bytes, from the worker)}."""
        page = self.page
        page.events[:] = [e for e in page.events if e["method"].startswith("ServiceWorker.")]
        page.navigate(url)
        if not page.wait_for("document.getElementById('status').hidden", timeout=60):
            raise drill.Failure(f"{url}: the program did not start")
        page.evaluate("1")  # the events of the load read in
        taken = {}
        for event in list(page.events):
            if (event["method"] != "Network.responseReceived"
                    or event.get("sessionId") != page.session):
                continue
            response = event["params"]["response"]
            name = response["url"].rsplit("/", 1)[1]
            try:
                got = page.call("Network.getResponseBody",
                                requestId=event["params"]["requestId"])
            except ProtocolError:
                if name.endswith(PAGE_FILES):
                    raise
                continue  # what the browser took for itself, and no longer holds
            body = (base64.b64decode(got["body"]) if got["base64Encoded"]
                    else got["body"].encode())
            taken[name] = (body, response.get("fromServiceWorker", False))
        return taken

    def _read(self):
        for event in [e for e in self.page.events if e["method"] == _VERSIONS]:
            self.page.events.remove(event)
            for version in event["params"]["versions"]:
                self.versions[int(version["versionId"])] = version["status"]

    def newest(self):
        """The status of the worker's newest version, as Chromium last reported it."""
        self._read()
        return self.versions[max(self.versions)] if self.versions else None

    def wait_newest(self, statuses, what, after=-1, timeout=30):
        """Waits until the worker's newest version, one newer than the version numbered AFTER,
        is in one of STATUSES; returns it."""
        deadline = time.monotonic() + timeout
        while (status := self.newest()) not in statuses or max(self.versions) <= after:
            left = deadline - time.monotonic()
            if left <= 0:
                raise drill.Failure(f"{what}: the worker's newest version is {status!r}, not"
                                    f" {' or '.join(statuses)}")
            try:
                self.page.events.append(self.page.event(_VERSIONS, timeout=left))
            except ProtocolError:
                pass
        return status


def listed(folder):
    """The files the worker of the build in FOLDER keeps, and its cache's name (none for a
    build without a worker)."""
    path = os.path.join(folder, "sw.js")
    if not os.path.exists(path):
        return [], None
    with open(path, encoding="utf-8") as file:
        worker = file.read()
    return _LISTED.findall(worker), "vartik-" + re.search(r"const VERSION = '(\w+)'", worker)[1]


def expect(taken, build, made, step, from_worker=True):
    """Every file the page needs came in TAKEN, each from build number BUILD of MADE (the
    builds' folders), and, with FROM_WORKER, from the worker; printed as one step of the
    sequence."""
    which = {name: builds.build_of(made, name, body) for name, (body, _) in taken.items()}
    origin = "the worker" if from_worker else "the server"
    print(f"{step}: build {build} from {origin}, {len(taken)} files:"
          f" {', '.join(f'{name} {which[name]}' for name in sorted(which))}")
    failures = [f"no {name}" for name in listed(made[build - 1])[0]
                if name.endswith(PAGE_FILES) and name not in taken]
    failures += [f"{name} from build {number}" for name, number in sorted(which.items())
                 if number != build]
    failures += [f"{name} from {'the server' if from_worker else 'the worker'}"
                 for name, (_, worker) in sorted(taken.items()) if worker != from_worker]
    if failures:
        raise drill.Failure(f"{step}: {'; '.join(failures)}")


def first_visit(site, page, made, step):
    """Build 1 put on the server and visited in PAGE, until its worker serves it; returns the
    Tab and the page's address."""
    url = site.server.url + servers.PLACE + "vartik.html"
    site.put(made[0])
    tab = Tab(page)
    expect(tab.load(url), 1, made, f"{step} the first visit", from_worker=False)
    tab.wait_newest(["activated"], "after the first visit")
    return tab, url


def clean_update(site, made, shots):
    with chromium.Chromium() as page:
        tab, url = first_visit(site, page, made, "A1")
        site.put(made[1])
        expect(tab.load(url), 1, made, "A2 build 2 on the server, loaded again in the same tab")
        tab.wait_newest(["installed"], "build 2 on the server, the page loaded again")
        drill.play(drill.Drill(page, shots, "update-before"))
        page.new_tab()
        tab.follow()
        expect(tab.load(url), 1, made, "A3 a second tab, the first still open")
        page.start_anew()
        tab.follow()
        # The browser hands over to the waiting version once the last tab of the old one is
        # gone, which on a busy machine may come after a page opened at once: the next start.
        tab.wait_newest(["activated"], "every tab closed")
        expect(tab.load(url), 2, made, "A4 every tab closed, the page opened anew")
        kept = page.evaluate("caches.keys()")
        if kept != [listed(made[1])[1]]:
            raise drill.Failure(f"after the update the worker keeps {kept}, not build 2 alone")
        drill.start(drill.Drill(page, shots, "update-after"))


def cut_while_installing(page, site, made):
    """The page loaded again with build 2 on the server, and while build 2's worker takes its
    files in, the server stopped half way: the first half of its files come, the rest
    cannot. The new worker is caught as it starts (DevTools' auto-attach, its start held) and
    its requests held (the Fetch domain) until the test lets each go."""
    files = len(listed(made[1])[0])
    log = os.path.join(site.server.folder, "access.log")
    page.call("Target.setAutoAttach", session=False, autoAttach=True,
              waitForDebuggerOnStart=True, flatten=True)
    try:
        page.call("Page.navigate", url=site.server.url + servers.PLACE + "vartik.html")
        while True:
            attached = page.event("Target.attachedToTarget", timeout=30)["params"]
            if not attached["waitingForDebugger"]:
                continue
            if attached["targetInfo"]["type"] == "service_worker":
                worker = attached["sessionId"]
                break
            page.call("Runtime.runIfWaitingForDebugger", session=attached["sessionId"])
        page.call("Fetch.enable", session=worker)
        page.call("Runtime.runIfWaitingForDebugger", session=worker)
        with open(log, encoding="utf-8") as file:
            served = len(file.readlines())
        for number in range(files):
            try:
                paused = page.event("Fetch.requestPaused", session=worker,
                                    timeout=30 if number <= files // 2 else 5)
            except ProtocolError:
                break  # the worker gave up on the rest
            if number == files // 2:
                deadline = time.monotonic() + 30
                while True:
                    with open(log, encoding="utf-8") as file:
                        if len(file.readlines()) >= served + number:
                            break
                    if time.monotonic() > deadline:
                        raise drill.Failure("the worker's first files never came")
                    time.sleep(0.05)
                site.server.stop()
                print(f"  the server stopped after {number} of build 2's {files} files")
            page.call("Fetch.continueRequest", session=worker,
                      requestId=paused["params"]["requestId"])
    finally:
        page.call("Target.setAutoAttach", session=False, autoAttach=False,
                  waitForDebuggerOnStart=False, flatten=True)
    page.wait_for("document.readyState === 'complete'", timeout=60)


def broken_update(site, made, half_copied, shots):
    with chromium.Chromium() as page:
        tab, url = first_visit(site, page, made, "B1")
        site.put(made[1])
        cut_while_installing(page, site, made)
        tab.wait_newest(["redundant"], "build 2 cut off while it was taken in")
        kept = page.evaluate("caches.keys()")
        if kept != [listed(made[0])[1]]:
            raise drill.Failure(f"after the update was cut off the worker keeps {kept}, not"
                                " build 1 alone")
        expect(tab.load(url), 1, made, "B2 the update cut off, loaded again, no server")
        drill.play(drill.Drill(page, shots, "update-cut"))
        page.start_anew()
        tab.follow()
        expect(tab.load(url), 1, made, "B3 opened anew, no server")

        site.put(made[0], half_copied)
        site.server.start()
        tried = max(tab.versions)
        page.start_anew()
        tab.follow()
        expect(tab.load(url), 1, made, "B4 opened anew, build 2 copied half way")
        tab.wait_newest(["redundant"], "build 2 copied half way", after=tried)
        site.put(made[1])
        page.start_anew()
        tab.follow()
        expect(tab.load(url), 1, made, "B5 opened anew, build 2 whole on the server")
        tab.wait_newest(["installed"], "build 2 whole on the server")
        page.start_anew()
        tab.follow()
        expect(tab.load(url), 2, made, "B6 every tab closed, the page opened anew")


def half_copy(second, into):
    """INTO: the files of SECOND that a copy in the order of their names has put over the build
    before when it broke off at the page (vartik.html), which comes after the modules, the
    worker and the program's files (their hashes are hexadecimal); the page, its icon and its
    manifest are still the build before's."""
    os.makedirs(into)
    for name in sorted(os.listdir(second)):
        if name < "vartik.html":
            shutil.copy2(os.path.join(second, name), into)


def main():
    folder, shots = os.path.abspath(sys.argv[1]), sys.argv[2]
    lacking = servers.Nginx.missing + chromium.Chromium.missing + image.MISSING
    if lacking:
        print(f"missing {', '.join(lacking)}")
        return 77
    started = time.monotonic()
    with tempfile.TemporaryDirectory(prefix="vartik-update-") as work:
        os.chmod(work, 0o755)  # the server's workers are not root
        second = os.path.join(work, "build-2")
        builds.second_build(folder, second)
        half = os.path.join(work, "build-2-half")
        half_copy(second, half)
        made = [folder, second]
        root = os.path.join(work, "site")
        os.makedirs(root)
        for scenario in (lambda site: clean_update(site, made, shots),
                         lambda site: broken_update(site, made, half, shots)):
            site = Site(root, servers.Nginx)
            try:
                scenario(site)
            except drill.Failure as failure:
                print(f"FAIL: {failure}")
                print(site.server.log())
                return 1
            finally:
                site.server.close()
    print(f"PASS ({time.monotonic() - started:.0f} s)")
    return 0


if __name__ == "__main__":
    sys.exit(main())
