#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: 2026 Vartik developers
"""Writes out what the program and its web page tell each other (ui/platform/web/protocol.json)
for both sides, each file only when its text changes, so that a new configure rebuilds nothing:

    page_protocol.h  for the program: the events' types, the page's calls, a node's fields and
                     the kinds, as constexpr strings in vartik::page;
    protocol.js      for the page: the same, as frozen objects of an ES module.

    protocol.py PROTOCOL HEADER MODULE
"""

import json
import pathlib
import sys

SOURCE = "ui/platform/web/protocol.json"


def constant(name):
    """The C++ name of a field or kind: readOnly -> kReadOnly."""
    return "k" + name[0].upper() + name[1:]


def comment(text, indent=""):
    """TEXT as // lines of at most 100 characters."""
    lines, line = [], ""
    for word in text.split():
        if len(indent) + 3 + len(line) + 1 + len(word) > 100:
            lines.append(line)
            line = word
        else:
            line = f"{line} {word}".strip()
    return "".join(f"{indent}// {text}\n" for text in lines + [line])


def described(detail):
    """An event's detail in words: a text, or an object's fields."""
    if isinstance(detail, str):
        return detail
    return "an object: " + "; ".join(f"{field}, {about}" for field, about in detail.items())


def definition(name, text):
    return f"inline constexpr const char* {name} = \"{text}\";\n"


def header(protocol):
    events = "".join(
        comment(f"Sent {event['sent']}. Detail: {described(event['detail'])}.")
        + definition(f"{constant(key)}Event", event["type"])
        + "".join(definition(constant(key) + constant(field)[1:], field)
                  for field in (event["detail"] if isinstance(event["detail"], dict) else ()))
        for key, event in protocol["events"].items())
    calls = "".join(comment(f"Takes {call['takes']}; {call['does']}.")
                    + definition(f"{constant(key)}Call", call["name"])
                    for key, call in protocol["calls"].items())
    fields = "".join(comment(about) + definition(constant(field), field)
                     for field, about in protocol["node"].items())
    kinds = "".join(comment(about) + definition(constant(kind), kind)
                    for kind, about in protocol["kinds"].items())
    return (f"// Generated from {SOURCE} by cmake/web/protocol.py.\n"
            + comment(protocol["about"]) + "#pragma once\n\nnamespace vartik::page {\n\n"
            + events + "\n// The page's calls, functions of the program's module.\n" + calls
            + "\n// A node's fields.\nnamespace node {\n" + fields
            + "}  // namespace node\n\n// What the page makes of a node.\nnamespace kind {\n"
            + kinds + "}  // namespace kind\n\n}  // namespace vartik::page\n")


def module(protocol):
    def frozen(pairs):
        entries = "".join(f"  {key}: '{value}',\n" for key, value in pairs)
        return "Object.freeze({\n" + entries + "})"

    return (f"// Generated from {SOURCE} by cmake/web/protocol.py.\n"
            + comment(protocol["about"])
            + "\n// The events' types.\nexport const EVENTS = "
            + frozen((key, event["type"]) for key, event in protocol["events"].items()) + ";\n"
            + "\n// The page's calls, functions of the program's module.\nexport const CALLS = "
            + frozen((key, call["name"]) for key, call in protocol["calls"].items()) + ";\n"
            + "".join(f"\n// The fields of the {key} event's detail.\nexport const"
                      f" {key.upper()}_FIELDS = Object.freeze(["
                      + ", ".join(f"'{field}'" for field in event["detail"]) + "]);\n"
                      for key, event in protocol["events"].items()
                      if isinstance(event["detail"], dict))
            + "\n// A node's fields, each named as it is read.\nexport const NODE_FIELDS = "
            + "Object.freeze([\n" + "".join(f"  '{field}',\n" for field in protocol["node"])
            + "]);\n"
            + "\n// What the page makes of a node.\nexport const KINDS = "
            + frozen((kind, kind) for kind in protocol["kinds"]) + ";\n")


def write(path, text):
    path = pathlib.Path(path)
    if not path.exists() or path.read_text(encoding="utf-8") != text:
        path.parent.mkdir(parents=True, exist_ok=True)
        path.write_text(text, encoding="utf-8")


def main():
    source, header_path, module_path = sys.argv[1:4]
    protocol = json.loads(pathlib.Path(source).read_text(encoding="utf-8"))
    write(header_path, header(protocol))
    write(module_path, module(protocol))
    return 0


if __name__ == "__main__":
    sys.exit(main())
