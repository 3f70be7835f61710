# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: 2026 Vartik developers
"""A second build of the page made from the first, as the next version a school puts out would
differ from it: every file changed in a byte that does nothing (a comment in the text files, a
custom section at the end of the .wasm, a text chunk in each picture), the program's files
renamed by the hash of their new content, and the service worker listing the new files with
their hashes, as the build's assembler (cmake/web/page_folder.py) writes them. Building the
page twice would give the same bytes; this takes a second, where a build takes minutes. And
which build a file a browser took came from, told by its bytes."""

import gzip
import hashlib
import os
import re
import shutil
import struct
import subprocess
import zlib

MARK = "a second build"
_COPIES = (".br", ".gz")
_WORKER = "sw.js"
_LISTED = re.compile(r"\['([^']+)', '([0-9a-f]{64})'\]")
_VERSION = re.compile(r"const VERSION = '([0-9a-f]+)';")
_PROGRAM = re.compile(r'data-program="([^"]+)"')


def _marked(name, content):
    """CONTENT of the file NAME with a byte changed that changes nothing it does."""
    suffix = os.path.splitext(name)[1]
    if suffix == ".wasm":
        # A custom section (id 0): a length, a name and bytes that the engine skips.
        payload = bytes([len(MARK)]) + MARK.encode()
        return content + b"\0" + _leb128(len(payload)) + payload
    if suffix == ".png":
        # A tEXt chunk before IEND, the last 12 bytes.
        text = b"Comment\0" + MARK.encode()
        chunk = (struct.pack(">I", len(text)) + b"tEXt" + text
                 + struct.pack(">I", zlib.crc32(b"tEXt" + text)))
        return content[:-12] + chunk + content[-12:]
    if suffix == ".html":
        return content.replace(b"<html", f"<!-- {MARK} -->\n<html".encode(), 1)
    if suffix == ".js":
        return content + f"\n// {MARK}\n".encode()
    if suffix == ".css":
        return content + f"\n/* {MARK} */\n".encode()
    # The manifest (JSON, which has no comments) and the licences: one more line end.
    return content + b"\n"


def _leb128(number):
    out = bytearray()
    while True:
        byte, number = number & 0x7F, number >> 7
        out.append(byte | (0x80 if number else 0))
        if not number:
            return bytes(out)


def _compress(path):
    """The copies a server sends (.gz, and .br where Debian's brotli is there), made fast: the
    test needs their encoding, not the build's smallest size."""
    with open(path, "rb") as source, gzip.GzipFile(path + ".gz", "wb", compresslevel=6,
                                                   mtime=0) as target:
        shutil.copyfileobj(source, target)
    brotli = shutil.which("brotli")
    if brotli:
        subprocess.run([brotli, "-q", "5", "-f", "-k", path], check=True)


def second_build(first, into):
    """Makes INTO, a folder that must not exist, the next build after the page folder FIRST."""
    with open(os.path.join(first, "vartik.html"), encoding="utf-8") as page:
        program = _PROGRAM.search(page.read())[1]
    code = [f"{program}.js", f"{program}.wasm"]
    os.makedirs(into)
    changed = {}
    for name in sorted(os.listdir(first)):
        if name.endswith(_COPIES) or name == _WORKER:
            continue
        with open(os.path.join(first, name), "rb") as file:
            changed[name] = _marked(name, file.read())
    renamed = f"vartik.{hashlib.sha256(b''.join(changed[n] for n in code)).hexdigest()[:12]}"
    for old in code:
        changed[renamed + os.path.splitext(old)[1]] = changed.pop(old)
    changed["vartik.html"] = changed["vartik.html"].replace(
        f'data-program="{program}"'.encode(), f'data-program="{renamed}"'.encode())
    for name, content in changed.items():
        with open(os.path.join(into, name), "wb") as file:
            file.write(content)

    names = {old: renamed + os.path.splitext(old)[1] for old in code}
    if os.path.exists(os.path.join(first, _WORKER)):  # not in a page from before it had one
        _relist(os.path.join(first, _WORKER), os.path.join(into, _WORKER), names, changed)
    for name in sorted({name[:-3] for name in os.listdir(first) if name.endswith(_COPIES)}):
        _compress(os.path.join(into, names.get(name, name)))
    return renamed


def _relist(first, into, names, changed):
    """The worker FIRST written to INTO listing the CHANGED files (by name: their content),
    under their new NAMES (by old name), with a version named by the list, as the build's
    assembler names it."""
    with open(first, encoding="utf-8") as file:
        worker = file.read()

    def listed(entry):
        name = names.get(entry[1], entry[1])
        return f"['{name}', '{hashlib.sha256(changed[name]).hexdigest()}']"

    worker = _LISTED.sub(listed, worker)
    version = hashlib.sha256("".join(f"{n} {h}\n" for n, h in _LISTED.findall(worker))
                             .encode()).hexdigest()[:12]
    worker = _VERSION.sub(f"const VERSION = '{version}';", worker, count=1)
    with open(into, "w", encoding="utf-8") as file:
        file.write(worker + f"// {MARK}\n")


def build_of(builds, name, body):
    """Which of BUILDS (page folders, the first build first) the file NAME with BODY is from:
    its number from 1, or None where it is none of theirs."""
    for number, folder in enumerate(builds, 1):
        path = os.path.join(folder, name)
        if os.path.isfile(path):
            with open(path, "rb") as file:
                if file.read() == body:
                    return number
    return None
