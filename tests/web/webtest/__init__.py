# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: 2026 Vartik developers
"""What the browser tests and the first-frame bench share, one job a module.

server         the page's folder served from 127.0.0.1, as a web server would serve it, with
               the recorders of the page's console (console.js) and of the program's reports
               (reports.js) in every HTML page
program        what the program last reported of its windows, as reports.js kept it
driver         what every browser's driver offers, and the capabilities each declares
chromium       headless Chromium through the DevTools protocol, also as a tablet
webdriver      WebKitGTK and Firefox through W3C WebDriver
image          screenshots read in page pixels (Pillow)
accessibility  the accessibility tree as a browser hands it to screen readers
layout         the window's places, from the table the build generates
servers        real web servers (nginx, Apache) configured with docs/web.md's own lines
builds         a second build of the page made from the first, and which build a file is from

Only the standard library is needed but for Pillow (Debian: python3-pil), which only reading
screenshots does; the bench does without. Importing it writes nothing, as long as the script
sets sys.dont_write_bytecode before it imports the package: it lives in the source tree.
"""
