#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: 2026 Vartik developers
"""A pupil's first visit of the web page as Lighthouse measures it, against a bare window's page.

    web_lighthouse.py RUNS LIGHTHOUSE NAME=FOLDER/PAGE.html ...

LIGHTHOUSE is Lighthouse's command-line program (lighthouse/cli/index.js, the bench's own pinned
copy). The pages are served by nginx (nginx_server.py) from 127.0.0.1 and loaded in Debian's
headless Chromium, the pages taking turns in each run and each run taking the mobile profile
(a mid-range phone on a slow 4G line, its CPU four times slower: Lighthouse's default, which
simulates the line and the CPU from what it observed) and then the desktop one. On the mobile
profile each page is loaded once more in the same browser profile, its caches and service
worker kept: the repeat visit of a pupil who has been there before.

Prints, per profile and page, the median and the range of the bytes over the wire (every file
the page needed), the time to interactive, the total blocking time and the longest main-thread
task; each page's medians over the first page's; the first visit's files one by one; and the
desktop profile's accessibility, best-practices and SEO scores with any audit that failed.
"""

import json
import os
import shutil
import statistics
import subprocess
import sys
import tempfile
import urllib.parse

sys.dont_write_bytecode = True  # nothing written into the source tree
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from nginx_server import Nginx  # noqa: E402

CHROMIUM = shutil.which("chromium") or shutil.which("chromium-browser")
# WebGL, which Qt draws with, from the software renderer: a server has no GPU.
CHROME_FLAGS = ["--headless=new", "--enable-unsafe-swiftshader", "--use-angle=swiftshader",
                "--no-first-run", "--no-default-browser-check", "--disable-extensions"]
if os.geteuid() == 0:
    CHROME_FLAGS.append("--no-sandbox")  # Chromium's sandbox refuses to run as root
SCORED = ("accessibility", "best-practices", "seo")
# (label, unit, how it is read from a report: None where Lighthouse could not tell, as when it
# saw no largest contentful paint on a page that only draws into a canvas, which happens in
# some desktop runs)
FIGURES = [
    ("bytes", "B", lambda report: report["audits"]["total-byte-weight"].get("numericValue")),
    ("TTI", "ms", lambda report: report["audits"]["interactive"].get("numericValue")),
    ("TBT", "ms", lambda report: report["audits"]["total-blocking-time"].get("numericValue")),
    ("longest task", "ms", lambda report: max(
        [item["duration"] for item in
         (report["audits"]["long-tasks"].get("details") or {}).get("items", [])] or [0])),
]


def lighthouse(program, url, output, profile_dir, desktop=False, keep_storage=False):
    """One Lighthouse run of URL, its report written to OUTPUT and returned."""
    flags = CHROME_FLAGS + [f"--user-data-dir={profile_dir}"]
    categories = ["performance"] + (list(SCORED) if desktop else [])
    command = ["node", program, url, "--output=json", f"--output-path={output}", "--quiet",
               f"--chrome-flags={' '.join(flags)}",
               f"--only-categories={','.join(categories)}"]
    if desktop:
        command.append("--preset=desktop")
    if keep_storage:
        command.append("--disable-storage-reset")
    subprocess.run(command, check=True, env=dict(os.environ, CHROME_PATH=CHROMIUM),
                   stdin=subprocess.DEVNULL)
    with open(output, encoding="utf-8") as file:
        report = json.load(file)
    if report.get("runtimeError"):
        raise RuntimeError(f"{url}: {report['runtimeError']}")
    for warning in report.get("runWarnings", []):
        print(f"  ({os.path.basename(output)}: {warning})", file=sys.stderr)
    return report


def spread(values, runs):
    told = f" [{len(values)} of {runs}]" if len(values) < runs else ""
    return f"{statistics.median(values):,.0f} ({min(values):,.0f}–{max(values):,.0f}){told}"


def table(title, names, reports):
    print(f"== {title}: median (min–max) of {len(reports[names[0]])} runs ==")
    header = ["page"] + [f"{label} ({unit})" for label, unit, _ in FIGURES]
    rows = [header]
    medians = {}
    partial = False
    for name in names:
        values = [[v for v in map(read, reports[name]) if v is not None] or [0]
                  for _, _, read in FIGURES]
        partial |= any(len(v) < len(reports[name]) for v in values)
        medians[name] = [statistics.median(v) for v in values]
        rows.append([name] + [spread(v, len(reports[name])) for v in values])
    for name in names[1:]:
        rows.append([f"{name} / {names[0]}"] + [
            f"{m / f:.3f}" if f else "-" for m, f in zip(medians[name], medians[names[0]])])
    widths = [max(len(row[i]) for row in rows) for i in range(len(header))]
    for row in rows:
        print("  ".join(cell.ljust(widths[0]) if i == 0 else cell.rjust(widths[i])
                        for i, cell in enumerate(row)))
    if partial:
        print("[n of N]: Lighthouse could tell in only n of the N runs")
    print()


def files(report):
    """[(file, bytes over the wire, bytes of content)] the page needed, largest first."""
    items = report["audits"]["network-requests"]["details"]["items"]
    rows = []
    for item in items:
        path = urllib.parse.urlparse(item["url"]).path
        rows.append((os.path.basename(path) or path, item.get("transferSize", 0),
                     item.get("resourceSize", 0)))
    return sorted(rows, key=lambda row: -row[1])


def main():
    runs = int(sys.argv[1])
    program = sys.argv[2]
    pages = [argument.split("=", 1) for argument in sys.argv[3:]]
    names = [name for name, _ in pages]
    root = os.path.commonpath([os.path.dirname(os.path.abspath(path)) for _, path in pages])
    results = os.environ.get("VARTIK_LIGHTHOUSE_REPORTS") or tempfile.mkdtemp(
        prefix="vartik-lighthouse-")
    os.makedirs(results, exist_ok=True)
    reports = {(kind, name): [] for kind in ("mobile", "repeat", "desktop") for name in names}
    with Nginx(root) as server:
        urls = {name: server.url + os.path.relpath(os.path.abspath(path), root)
                for name, path in pages}
        for run in range(runs):
            order = pages if run % 2 == 0 else list(reversed(pages))
            for name, _ in order:
                with tempfile.TemporaryDirectory(prefix="vartik-lighthouse-profile-") as profile:
                    base = os.path.join(results, f"{name}-{run + 1}")
                    reports["mobile", name].append(
                        lighthouse(program, urls[name], f"{base}-mobile.json", profile))
                    reports["repeat", name].append(
                        lighthouse(program, urls[name], f"{base}-repeat.json", profile,
                                   keep_storage=True))
            for name, _ in reversed(order):
                with tempfile.TemporaryDirectory(prefix="vartik-lighthouse-profile-") as profile:
                    output = os.path.join(results, f"{name}-{run + 1}-desktop.json")
                    reports["desktop", name].append(
                        lighthouse(program, urls[name], output, profile, desktop=True))

    first = reports["mobile", names[0]][0]
    index = statistics.median(r["environment"]["benchmarkIndex"]
                              for r in reports["mobile", names[0]])
    print(f"Lighthouse {first['lighthouseVersion']}, {first['environment']['hostUserAgent']}, "
          f"benchmark index {index:.0f}; reports in {results}")
    print()
    table("Mobile (slow 4G, 4x slower CPU), first visit", names,
          {name: reports["mobile", name] for name in names})
    table("Mobile, repeat visit (caches and service worker kept)", names,
          {name: reports["repeat", name] for name in names})
    table("Desktop, first visit", names, {name: reports["desktop", name] for name in names})

    for name in names:
        rows = files(reports["mobile", name][-1])
        print(f"== {name}, first visit on the mobile profile, file by file (last run) ==")
        width = max(len(row[0]) for row in rows)
        print(f"{'file':<{width}}  {'over the wire':>13}  {'content':>10}")
        for file, wire, content in rows:
            print(f"{file:<{width}}  {wire:>13,}  {content:>10,}")
        print(f"{'all':<{width}}  {sum(r[1] for r in rows):>13,}  {sum(r[2] for r in rows):>10,}")
        print()

    print("== Desktop scores: median of the runs, and the audits that did not pass ==")
    for name in names:
        scores = []
        failed = set()
        for report in reports["desktop", name]:
            scores.append([report["categories"][c]["score"] * 100 for c in SCORED])
            for category in SCORED:
                for ref in report["categories"][category]["auditRefs"]:
                    audit = report["audits"][ref["id"]]
                    if ref["weight"] > 0 and audit["score"] is not None and audit["score"] < 1:
                        failed.add(f"{category}: {ref['id']}")
        medians = [statistics.median(column) for column in zip(*scores)]
        print(f"{name}: " + ", ".join(f"{c} {m:.0f}" for c, m in zip(SCORED, medians)) +
              (f"; not passed: {', '.join(sorted(failed))}" if failed else ""))
    return 0


if __name__ == "__main__":
    sys.exit(main())
