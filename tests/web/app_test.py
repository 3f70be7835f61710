#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: 2026 Vartik developers
"""The page as an app a pupil installs, as Chromium judges it, from a folder anywhere.

    app_test.py PAGE_FOLDER

The folder is served under /skola/vartik/, as a school's site would put it among its own
pages: what the manifest names (its start, its scope, its icons, its id) must resolve inside
that folder, not at the site's root, where the school's other apps live. Checked: Chromium has
no reason not to install it (Page.getInstallabilityErrors) and parses the manifest without an
error; the manifest's name, short name, Czech description (the page's own), language, display,
colours; the icons, each served as PNG at the size it claims, one maskable and opaque with
the drawing inside the circle a launcher cuts, and the touch icon Safari takes for the home
screen, 180 pixels; the service worker's scope is the folder; the page's Content-Security-Policy
is the one docs/web.md quotes. Exits 1 when a check fails, 77
(skipped) when Chromium or Pillow is missing.
"""

import io
import json
import os
import re
import sys
import tempfile
import time
import urllib.parse
import urllib.request

sys.dont_write_bytecode = True  # nothing written into the source tree
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from webtest import chromium, image  # noqa: E402
from webtest.server import Server  # noqa: E402

try:
    from PIL import Image
except ImportError:
    Image = None

PLACE = "skola/vartik/"
DOC = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..",
                                   "docs", "web.md"))
POLICY_HEADING = "### The page's Content-Security-Policy"
CZECH = set("áčďéěíňóřšťúůýž")


def documented_policy():
    """The policy docs/web.md quotes as the page's, in the code block under its heading."""
    with open(DOC, encoding="utf-8") as file:
        section = file.read().split(POLICY_HEADING + "\n", 1)[-1]
    block = re.search(r"^```\n(.*?)\n```$", section, re.MULTILINE | re.DOTALL)
    return block[1] if block else None


def picture(url):
    """The PNG at URL as a Pillow image, or a failure's text."""
    with urllib.request.urlopen(url) as response:
        kind = response.headers["Content-Type"]
        data = response.read()
    if kind != "image/png":
        return f"{url} is served as {kind}, not image/png"
    return Image.open(io.BytesIO(data))


def outside_safe_zone(icon):
    """How many pixels of ICON, a maskable icon, differ from its background outside the circle
    of 40 % of its width that every launcher's mask keeps."""
    width, height = icon.size
    ground = icon.getpixel((0, 0))
    radius = 0.4 * width
    return sum(1 for y in range(0, height, 2) for x in range(0, width, 2)
               if (x - width / 2) ** 2 + (y - height / 2) ** 2 > radius ** 2
               and icon.getpixel((x, y)) != ground)


def check(page, folder_url):
    """What keeps the page in PAGE, served at FOLDER_URL, from being installed as it should."""
    errors = page.call("Page.getInstallabilityErrors")["installabilityErrors"]
    failures = [f"Chromium would not install it: {error['errorId']}"
                f" {error.get('errorArguments')}" for error in errors]
    got = page.call("Page.getAppManifest")
    if not got.get("url"):
        return failures + ["the page links no manifest"]
    failures.extend(f"the manifest: {error['message']}" for error in got["errors"])
    parsed = got.get("manifest") or {}
    raw = json.loads(got["data"])
    print(json.dumps(raw, ensure_ascii=False, indent=1))
    description = page.evaluate("document.querySelector('meta[name=description]')?.content")
    wanted = [
        ("its name", parsed.get("name"), "Vartik"),
        ("its start", parsed.get("startUrl"), folder_url + "vartik.html"),
        ("its scope", parsed.get("scope"), folder_url),
        ("its display", parsed.get("display"), "kStandalone"),
        ("its language", raw.get("lang"), "cs"),
        ("its description", raw.get("description"), description),
    ]
    failures.extend(f"the manifest's {what} is {value!r}, not {want!r}"
                    for what, value, want in wanted if value != want)
    if not raw.get("short_name"):
        failures.append("the manifest has no short name for the launcher")
    if not description or not CZECH & set(description):
        failures.append(f"the page's description {description!r} is not in Czech")
    if not parsed.get("id", "").startswith(folder_url):
        failures.append(f"the app's id {parsed.get('id')!r} is not in its folder: another app"
                        " of the site would be taken for it")
    for colour in ("themeColor", "backgroundColor"):
        if not parsed.get(colour):
            failures.append(f"the manifest has no {colour}")

    icons = [(urllib.parse.urljoin(got["url"], icon["src"]), icon.get("sizes", ""),
              icon.get("purpose", "any")) for icon in raw.get("icons", [])]
    touch = page.evaluate("document.querySelector('link[rel=apple-touch-icon]')?.href")
    if touch:
        icons.append((touch, "180x180", "touch"))
    else:
        failures.append("the page has no apple-touch-icon for Safari's home screen")
    for size in ("192x192", "512x512"):
        if not any(size in sizes.split() for _, sizes, _ in icons):
            failures.append(f"no icon of {size}")
    if not any("maskable" in purpose.split() for _, _, purpose in icons):
        failures.append("no maskable icon")
    for url, sizes, purpose in icons:
        if not url.startswith(folder_url):
            failures.append(f"the icon {url} is not in the page's folder")
            continue
        icon = picture(url)
        if isinstance(icon, str):
            failures.append(icon)
            continue
        print(f"  {url[len(folder_url):]}: {icon.size[0]} x {icon.size[1]}, {purpose}")
        if f"{icon.size[0]}x{icon.size[1]}" not in sizes.split():
            failures.append(f"{url} is {icon.size[0]} x {icon.size[1]}, not {sizes}")
        if "maskable" in purpose.split():
            rgba = icon.convert("RGBA")
            if rgba.getextrema()[3][0] < 255:
                failures.append(f"the maskable {url} is transparent somewhere: a launcher shows"
                                " that as black or white")
            stray = outside_safe_zone(rgba)
            if stray:
                failures.append(f"the maskable {url} draws {stray} pixels (one in four counted)"
                                " outside the circle a launcher keeps")
        if purpose == "touch" and "180x180" not in sizes.split():
            failures.append(f"the touch icon {url} is not 180 x 180")
    policy = page.evaluate(
        "document.querySelector('meta[http-equiv=Content-Security-Policy]')?.content")
    if policy != documented_policy():
        failures.append(f"the page's policy is {policy!r}, not the one {DOC} quotes")
    scope = page.evaluate("navigator.serviceWorker.getRegistration().then(r => r?.scope)")
    if scope != folder_url:
        failures.append(f"the service worker's scope is {scope!r}, not the folder {folder_url}")
    return failures


def main():
    folder = os.path.abspath(sys.argv[1])
    lacking = image.MISSING + chromium.Chromium.missing
    if lacking:
        print(f"missing {', '.join(lacking)}")
        return 77
    started = time.monotonic()
    with tempfile.TemporaryDirectory(prefix="vartik-site-") as site:
        os.makedirs(os.path.join(site, os.path.dirname(PLACE.rstrip("/"))))
        os.symlink(folder, os.path.join(site, PLACE.rstrip("/")))
        server = Server(site)
        try:
            with chromium.Chromium() as page:
                folder_url = server.url + PLACE
                page.navigate(folder_url + "vartik.html")
                page.wait_for("navigator.serviceWorker.getRegistration().then(r => !!r?.active)",
                              timeout=15)
                failures = check(page, folder_url)
        finally:
            server.close()
    for failure in failures:
        print(f"FAIL: {failure}")
    if failures:
        return 1
    print(f"PASS ({time.monotonic() - started:.0f} s)")
    return 0


if __name__ == "__main__":
    sys.exit(main())
