#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: 2026 Vartik developers
"""Where the bytes of a .wasm go: its code and data by the library, Qt module or part of the
drill they came from.

    wasm_parts.py MAP LINKED.wasm NAMED.wasm [QT_SOURCE]

MAP is wasm-ld's link map (--Map) of LINKED.wasm, the linker's output before emscripten
optimised it; NAMED.wasm is the program as shipped but for its function names (linked with
--profiling-funcs), so that each function's final size can be told apart. A function is
credited to the object file the map says it came from, found by its name; data, which the
optimiser hardly changes, to the object of each of its input segments, read from LINKED.wasm
at the map's offsets. With QT_SOURCE, Qt's objects are also grouped by the folder of Qt's
source their file is in (text, painting, kernel...), which is where a cut is found.

Each part's bytes are also compressed on their own (brotli -q 11, as the page is sent): their
sum is within a few per cent of the whole file compressed, so each is its share of the download.
"""

import collections
import os
import re
import sys

import brotli

# An input section of the map: address, file offset, size, then "object:(section)".
INPUT = re.compile(r"^\s+\S+\s+([0-9a-f]+)\s+([0-9a-f]+)\s{9}(\S.*):\((.*)\)$")
# A symbol line under it, indented further.
SYMBOL = re.compile(r"^\s+\S+\s+[0-9a-f]+\s+[0-9a-f]+\s{17}(\S.*)$")
OUTPUT = re.compile(r"^\s+\S+\s+[0-9a-f]+\s+[0-9a-f]+ (\S+)$")

# Object files by where they are, first match wins: the drill's own, Qt's, the bundled
# libraries, emscripten's runtime.
PARTS = [
    (r"qrc_vartik_fonts", "the drill's two fonts"),
    (r"qrc_vartik_icon", "the drill's window icon"),
    (r"^(core|ui)/", "the drill's code (core, window, web host, accessible layer)"),
    (r"qrc_qstyle\.cpp", "Qt Widgets: the styles' pictures"),
    (r"qrc_qstyle1\.cpp", "Qt Widgets: the macOS style's pictures"),
    (r"qrc_qmessagebox", "Qt Widgets: the message box's Qt logo"),
    (r"Gui_resources", "Qt Gui: resources (PDF, shaders)"),
    (r"libQt6Core\.a", "Qt Core"),
    (r"libQt6Gui\.a", "Qt Gui"),
    (r"libQt6Widgets\.a", "Qt Widgets"),
    (r"libQt6OpenGL", "Qt OpenGL"),
    (r"libqwasm\.a|QWasmIntegrationPlugin", "Qt's web platform (qwasm)"),
    (r"Harfbuzz", "HarfBuzz (text shaping)"),
    (r"Freetype", "FreeType (glyphs)"),
    (r"Pcre2", "PCRE2 (regular expressions)"),
    (r"Libpng", "libpng"),
    (r"ZLIB", "zlib"),
    (r"libc\+\+abi", "C++ runtime (emscripten's libc++abi)"),
    (r"libc\+\+", "C++ library (emscripten's libc++)"),
    (r"libembind", "embind (emscripten)"),
    (r"libdlmalloc|libemmalloc", "malloc (emscripten)"),
    (r"/libc(-opt[sz])?\.a|libcompiler_rt|libstubs|libGL|libstandalonewasm|libsockets",
     "C library (emscripten)"),
    (r"^<internal>", "merged strings and the linker's own"),
]


def part_of(obj):
    for pattern, name in PARTS:
        if re.search(pattern, obj):
            return name
    return "other: " + obj


def read_map(path):
    """Function name -> object, and [(object, offset, size)] of the data's input segments."""
    owners, data = {}, []
    output = None
    pending = None
    with open(path, encoding="utf-8", errors="replace") as lines:
        for line in lines:
            match = OUTPUT.match(line)
            if match and not INPUT.match(line):
                if not match.group(1).startswith("."):  # .rodata, .data: segments of DATA
                    output = match.group(1)
                continue
            match = INPUT.match(line)
            if match:
                offset, size, obj, section = match.groups()
                pending = None
                if output == "CODE":
                    pending = obj
                    owners.setdefault(section, obj)  # the mangled name, as a fallback
                elif output == "DATA" and not section.startswith(".bss"):
                    data.append((obj, int(offset, 16), int(size, 16)))
                continue
            match = SYMBOL.match(line)
            if match and pending is not None:
                owners.setdefault(match.group(1), pending)
    return owners, data


def leb(buffer, position):
    value = shift = 0
    while True:
        byte = buffer[position]
        position += 1
        value |= (byte & 0x7F) << shift
        shift += 7
        if byte < 0x80:
            return value, position


def sections(buffer):
    position = 8
    while position < len(buffer):
        kind = buffer[position]
        size, start = leb(buffer, position + 1)
        yield kind, start, start + size
        position = start + size


def functions(path):
    """[(name, body bytes)] of a .wasm with a name section, and the bytes of its sections but
    the code, the data and the names (types, imports, tables, exports...)."""
    with open(path, "rb") as file:
        buffer = file.read()
    imported, bodies, names, rest = 0, [], {}, 8
    for kind, start, end in sections(buffer):
        header = start - 1 - len(encode_leb(end - start))
        if kind == 2:  # imports: functions among them take the first indices
            count, position = leb(buffer, start)
            for _ in range(count):
                for _ in range(2):
                    length, position = leb(buffer, position)
                    position += length
                what = buffer[position]
                position += 1
                if what == 0:
                    imported += 1
                    _, position = leb(buffer, position)
                elif what in (1, 2):  # a table (its element type first) or a memory
                    position += what == 1
                    flags, position = leb(buffer, position)
                    _, position = leb(buffer, position)
                    if flags & 1:
                        _, position = leb(buffer, position)
                else:
                    position += 2
        if kind == 10:
            count, position = leb(buffer, start)
            for _ in range(count):
                size, body = leb(buffer, position)
                bodies.append(buffer[position:body + size])
                position = body + size
        elif kind == 0 and buffer[start + 1:start + 5] == b"name":
            position = start + 5
            while position < end:
                subsection = buffer[position]
                size, position = leb(buffer, position + 1)
                if subsection == 1:
                    count, cursor = leb(buffer, position)
                    for _ in range(count):
                        index, cursor = leb(buffer, cursor)
                        length, cursor = leb(buffer, cursor)
                        names[index] = buffer[cursor:cursor + length].decode(errors="replace")
                        cursor += length
                position += size
        elif kind != 11:
            rest += end - header
    return [(names.get(imported + i, ""), body) for i, body in enumerate(bodies)], rest


def encode_leb(value):
    out = bytearray()
    while True:
        byte = value & 0x7F
        value >>= 7
        out.append(byte | (0x80 if value else 0))
        if not value:
            return bytes(out)


def source_folders(qt_source):
    """Object file name (qstring.cpp.o) -> Qt source folder under src/ (corelib/text)."""
    folders = {}
    for root, _, files in os.walk(os.path.join(qt_source, "src")):
        for name in files:
            if name.endswith((".cpp", ".c", ".cc")):
                folder = os.path.relpath(root, os.path.join(qt_source, "src"))
                folders.setdefault(name + ".o", folder)
    return folders


def detail_of(obj, folders):
    member = re.search(r"\(([^()]+)\)$", obj)
    name = member.group(1) if member else os.path.basename(obj)
    folder = folders.get(name, "?")
    return folder


def main():
    map_path, linked_path, named_path = sys.argv[1:4]
    folders = source_folders(sys.argv[4]) if len(sys.argv) > 4 else None
    owners, data = read_map(map_path)
    code, rest = functions(named_path)
    with open(linked_path, "rb") as file:
        linked = file.read()

    parts = collections.defaultdict(lambda: [bytearray(), bytearray()])  # code, data
    details = collections.defaultdict(lambda: [0, 0])
    for name, body in code:
        obj = owners.get(name)
        part = part_of(obj) if obj else "functions the optimiser merged or renamed"
        parts[part][0].extend(body)
        if folders is not None and obj and "libQt6" in obj:
            details[part, detail_of(obj, folders)][0] += len(body)
    for obj, offset, size in data:
        parts[part_of(obj)][1].extend(linked[offset:offset + size])
        if folders is not None and "libQt6" in obj:
            details[part_of(obj), detail_of(obj, folders)][1] += size

    compressed = {name: len(brotli.compress(bytes(c + d), quality=11))
                  for name, (c, d) in parts.items()}
    total = sum(compressed.values())
    print(f"{'part':<62}{'code':>10}{'data':>10}{'brotli':>10}{'share':>8}")
    for name, (c, d) in sorted(parts.items(), key=lambda item: -compressed[item[0]]):
        print(f"{name:<62}{len(c):>10,}{len(d):>10,}{compressed[name]:>10,}"
              f"{100 * compressed[name] / total:>7.1f}%")
    print(f"{'the rest (types, imports, tables, exports)':<62}{rest:>10,}")
    print(f"{'all':<62}{sum(len(c) for c, _ in parts.values()) + rest:>10,}"
          f"{sum(len(d) for _, d in parts.values()):>10,}{total:>10,}")
    print("(code as shipped; data as linked, before the optimiser; brotli -q 11 of each part on "
          "its own)")
    if folders is not None:
        print()
        print(f"{'Qt by source folder, from 20,000 bytes':<62}{'code':>10}{'data':>10}")
        for (part, folder), (c, d) in sorted(details.items(), key=lambda item: -sum(item[1])):
            if c + d >= 20000:
                print(f"{part + ': ' + folder:<62}{c:>10,}{d:>10,}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
