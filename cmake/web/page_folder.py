#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: 2026 Vartik developers
"""Puts the page's folder together from what the build made, anew each time:

    page_folder.py PROGRAM PROGRAM_DIR STAGING FOLDER [NODE TERSER]

  - the program's PROGRAM.js and PROGRAM.wasm (from PROGRAM_DIR) under names that carry a hash
    of both, PROGRAM.<hash>.js and PROGRAM.<hash>.wasm, so that a server may let browsers keep
    them for good; the page (PROGRAM.html) is told that name in its data-program;
  - every file of STAGING (the page, its script and look, its manifest and icons, the licences);
  - with NODE and TERSER (terser's command-line program), every script the page loads minified,
    as each is downloaded at every first visit before the drill can start: the program's start-up
    code as a script, the page's modules as modules (what they export keeps its name), each with
    its licence lines; the service worker stays as written (it comes after the start, and its
    list of files is read by whoever checks or relists a version);
  - the service worker, sw.js, with each of those files that playing needs and the SHA-256 of
    its content, and a version named by a hash of them all;
  - a .gz and, where Debian's brotli is there, a .br copy of each file a browser may take
    compressed, for a server that sends them (docs/web.md).
"""

import gzip
import hashlib
import os
import pathlib
import shutil
import subprocess
import sys

# What is sent compressed: everything but the pictures, which are compressed already.
COMPRESSED = {".html", ".js", ".css", ".wasm", ".webmanifest", ".txt"}
SERVICE_WORKER = "sw.js"
# Not kept on the device: what playing never needs, and stays on the server to be read.
NOT_KEPT = {"LICENSES.txt"}


# The page's own files name their licence in these lines, which minified copies keep.
LICENCE_LINES = "/SPDX-License-Identifier|SPDX-FileCopyrightText/"


def minify(terser, path, module):
    """Minifies the script at PATH in place with TERSER ([node, terser]); a MODULE as one."""
    minified = path.with_name(path.name + ".min")
    subprocess.run([*terser, str(path), "--compress", "--mangle", "--comments", LICENCE_LINES,
                    *(["--module"] if module else []), "--output", str(minified)], check=True)
    os.replace(minified, path)


def digest(path):
    return hashlib.sha256(path.read_bytes()).hexdigest()


def assemble(program, program_dir, staging, folder, terser=None):
    if folder.exists():
        shutil.rmtree(folder)
    folder.mkdir(parents=True)
    code = [program_dir / f"{program}{suffix}" for suffix in (".js", ".wasm")]
    named = f"{program}.{hashlib.sha256(b''.join(p.read_bytes() for p in code)).hexdigest()[:12]}"
    for path in code:
        shutil.copyfile(path, folder / f"{named}{path.suffix}")
    for path in sorted(staging.iterdir()):
        if path.is_file() and path.name != SERVICE_WORKER:
            shutil.copyfile(path, folder / path.name)
    if terser:
        for path in sorted(folder.glob("*.js")):
            minify(terser, path, module=not path.name.startswith(named))
    page = folder / f"{program}.html"
    text = page.read_text(encoding="utf-8")
    marked = f'data-program="{program}"'
    if marked not in text:
        raise SystemExit(f"{page} has no {marked}")
    page.write_text(text.replace(marked, f'data-program="{named}"'), encoding="utf-8")

    # The page first: a navigation the worker does not know by name is served it.
    files = [page] + sorted(p for p in folder.iterdir() if p != page and p.name not in NOT_KEPT)
    entries = [(path.name, digest(path)) for path in files]
    version = hashlib.sha256("".join(f"{n} {h}\n" for n, h in entries).encode()).hexdigest()[:12]
    worker = (staging / SERVICE_WORKER).read_text(encoding="utf-8")
    listed = "[\n" + "".join(f"  ['{n}', '{h}'],\n" for n, h in entries) + "]"
    for blank, value in (("const VERSION = 'unbuilt';", f"const VERSION = '{version}';"),
                         ("const FILES = [];", f"const FILES = {listed};")):
        if blank not in worker:
            raise SystemExit(f"{SERVICE_WORKER} has no {blank}")
        worker = worker.replace(blank, value)
    (folder / SERVICE_WORKER).write_text(worker, encoding="utf-8")

    brotli = shutil.which("brotli")
    for path in sorted(folder.iterdir()):
        if path.suffix not in COMPRESSED:
            continue
        with open(path, "rb") as source, gzip.GzipFile(
                path.with_name(path.name + ".gz"), "wb", compresslevel=9, mtime=0) as target:
            shutil.copyfileobj(source, target)
        if brotli:
            subprocess.run([brotli, "-q", "11", "-k", "-f", str(path)], check=True)


def main():
    program, program_dir, staging, folder = sys.argv[1:5]
    terser = sys.argv[5:7] or None
    assemble(program, pathlib.Path(program_dir), pathlib.Path(staging), pathlib.Path(folder),
             terser)
    return 0


if __name__ == "__main__":
    sys.exit(main())
