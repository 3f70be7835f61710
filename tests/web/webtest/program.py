# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: 2026 Vartik developers
"""What the program last reported of its windows, as the test server's recorder (reports.js)
kept it: the program's own state, read where a test must not trust the page's copy of it (the
layer's inputs, which the browser itself edits when text is inserted into them). Nodes are the
dicts of protocol.json's node fields."""


def words(text):
    return " ".join(text.split())


class Report:
    """The windows of the program's last report (the drill's first, then its boxes) and every
    piece of news it has told since the page loaded."""

    def __init__(self, kept):
        kept = kept or {}
        self.count = kept.get("count", 0)
        self.windows = kept.get("windows", [])
        self.news = kept.get("news", [])

    @classmethod
    def read(cls, page):
        """The last report in PAGE (a webtest.driver.Driver); empty where none came (or the
        page was served without the recorder)."""
        return cls(page.evaluate("window.vartikTestReports || null"))

    def walk(self, nodes=None):
        for node in self.windows if nodes is None else nodes:
            yield node
            yield from self.walk(node["children"])

    def find(self, kind, name=None):
        """The last node of KIND (and NAME, runs of blanks aside), a box's over its window's;
        or None."""
        found = [node for node in self.walk() if node["kind"] == kind
                 and (name is None or words(node["name"]) == name)]
        return found[-1] if found else None

    def focused(self):
        """The control with the program's keyboard focus as (kind, name), or None."""
        node = next((node for node in self.walk() if node["focused"]
                     and node["kind"] in ("field", "button")), None)
        return node and (node["kind"], words(node["name"]))

    def value(self, name):
        """What the field NAME holds, or None where there is no such field."""
        node = self.find("field", name)
        return node and node["value"]

    def texts(self):
        """The labels on show, runs of blanks aside."""
        return [words(node["name"]) for node in self.walk() if node["kind"] == "text"]

    def said(self):
        """Every piece of news told so far, one after another."""
        return words(" ".join(self.news))

    def __str__(self):
        def line(node, depth):
            text = "  " * depth + f"{node['kind'] or 'group'} {words(node['name'])!r}"
            if node["value"]:
                text += f" value {node['value']!r}"
            if node["focused"]:
                text += " focused"
            return "\n".join([text] + [line(child, depth + 1) for child in node["children"]])

        return "\n".join(line(window, 0) for window in self.windows) or "(no report)"
