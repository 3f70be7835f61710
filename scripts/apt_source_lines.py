#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: 2026 Vartik developers
"""Prints the deb-src lines for a private sources list, taken from the machine's own apt setup.

Usage: apt_source_lines.py ETC_APT CODENAME

Reads ETC_APT/sources.list and the *.list and *.sources files of ETC_APT/sources.list.d (one-line
and deb822 forms alike) and keeps the Debian entries: those whose suite is CODENAME or one of
Debian's suites beside it (bookworm, bookworm-updates, bookworm-security, bookworm-backports),
with the main component. Each becomes a deb-src line with the same URI, suite, components and
signing key, so that a school's own mirror or proxy serves the source as it serves the packages.
Exits 1 when no entry is found.
"""

import pathlib
import re
import sys

# Debian's suites beside a release's own. Another repository's suite may start with the codename
# too (bookworm-pgdg): it holds no Debian source, and the private list's update would fail with
# it whenever it cannot be reached.
DEBIAN_SUITE_SUFFIXES = ("", "-updates", "-security", "-backports", "-proposed-updates")


def one_line_entries(text):
    """Yields (types, options, uri, suite, components) of each line of a .list file."""
    for line in text.splitlines():
        line = line.split("#", 1)[0].strip()
        if not line:
            continue
        words = line.split()
        kind, rest = words[0], words[1:]
        options = {}
        if rest and rest[0].startswith("["):
            # Options may hold blanks between the brackets: [ arch=amd64 signed-by=/k.gpg ]
            joined = " ".join(rest)
            inside, _, after = joined[1:].partition("]")
            for option in inside.split():
                key, _, value = option.partition("=")
                options[key.lower()] = value
            rest = after.split()
        if len(rest) < 2:
            continue
        yield [kind], options, rest[0], rest[1], rest[2:]


def deb822_entries(text):
    """Yields (types, options, uri, suite, components) of each stanza of a .sources file."""
    # Stanzas are parted by empty lines, which may hold blanks as for apt.
    for stanza in re.split(r"\n[ \t]*\n", text):
        fields, key = {}, None
        for line in stanza.splitlines():
            if line.startswith("#") or not line.strip():
                continue
            if line[0] in " \t" and key:
                fields[key] += " " + line.strip()
                continue
            key, _, value = line.partition(":")
            key = key.strip().lower()
            fields[key] = value.strip()
        if fields.get("enabled", "yes").lower() == "no" or "uris" not in fields:
            continue
        options = {}
        if "signed-by" in fields and fields["signed-by"].startswith("/"):
            options["signed-by"] = fields["signed-by"].split()[0]
        for uri in fields["uris"].split():
            for suite in fields.get("suites", "").split():
                yield (fields.get("types", "").split(), options, uri, suite,
                       fields.get("components", "").split())


def source_lines(etc_apt, codename):
    etc_apt = pathlib.Path(etc_apt)
    files = [etc_apt / "sources.list"]
    parts = etc_apt / "sources.list.d"
    if parts.is_dir():
        files += sorted(p for p in parts.iterdir() if p.suffix in (".list", ".sources"))
    lines = []
    for path in files:
        if not path.is_file():
            continue
        text = path.read_text(encoding="utf-8", errors="replace")
        entries = deb822_entries(text) if path.suffix == ".sources" else one_line_entries(text)
        for types, options, uri, suite, components in entries:
            if not ({"deb", "deb-src"} & set(types)):
                continue
            if suite not in (codename + suffix for suffix in DEBIAN_SUITE_SUFFIXES):
                continue
            if "main" not in components:
                continue
            signed = f"[signed-by={options['signed-by']}] " if options.get("signed-by") else ""
            line = f"deb-src {signed}{uri} {suite} {' '.join(components)}"
            if line not in lines:
                lines.append(line)
    return lines


def main():
    if len(sys.argv) != 3:
        print(__doc__.strip().splitlines()[2], file=sys.stderr)
        return 2
    lines = source_lines(sys.argv[1], sys.argv[2])
    if not lines:
        print(f"No Debian {sys.argv[2]} entry in {sys.argv[1]}'s sources.", file=sys.stderr)
        return 1
    print("\n".join(lines))
    return 0


if __name__ == "__main__":
    sys.exit(main())
