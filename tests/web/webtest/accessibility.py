# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: 2026 Vartik developers
"""The page's accessibility tree as a browser hands it to screen readers."""


class AXNode:
    """One node of the accessibility tree: role, name, description, value, its properties (as
    a dict: focused, live, readonly, ...) and children."""

    def __init__(self, node, children):
        def value(key):
            return str(node.get(key, {}).get("value", ""))

        self.role = value("role")
        self.name = value("name")
        self.description = value("description")
        self.value = value("value")
        # Relations (activedescendant) name the DOM nodes they point to.
        self.properties = {p["name"]: p["value"].get(
            "value", [r.get("backendDOMNodeId") for r in p["value"].get("relatedNodes", [])])
            for p in node.get("properties", [])}
        self.dom_node = node.get("backendDOMNodeId")
        self.children = children

    @classmethod
    def tree(cls, found):
        """The root of the tree of FOUND, the nodes as DevTools hands them out (each naming its
        parent and children), nodes the browser ignores left out (their children take their
        place)."""
        nodes = {node["nodeId"]: node for node in found}
        root = next(node for node in found if "parentId" not in node)

        def build(node):
            children = []
            for child in node.get("childIds", []):
                if child in nodes:
                    kept = build(nodes[child])
                    children.extend(kept.children if nodes[child].get("ignored") else [kept])
            return cls(node, children)

        return build(root)

    def walk(self):
        yield self
        for child in self.children:
            yield from child.walk()

    def find(self, role, name=None):
        """The first node of ROLE (and NAME, when given, runs of blanks aside), or None."""
        return next((n for n in self.walk() if n.role == role
                     and (name is None or " ".join(n.name.split()) == name)), None)

    def focused(self):
        """The node a screen reader reads as focused: the focused node, or its active
        descendant."""
        node = ([None] + [n for n in self.walk() if n.properties.get("focused")])[-1]
        descendant = node and node.properties.get("activedescendant")
        if descendant:
            return next((n for n in self.walk() if n.dom_node == descendant[0]), node)
        return node

    def text(self):
        """What the node reads as: the texts within it, one after another."""
        return " ".join(n.name for n in self.walk() if n.role in ("StaticText", "text") and n.name)

    def dump(self, depth=0):
        line = "  " * depth + f"{self.role} {self.name!r}"
        for label, value in (("desc", self.description), ("value", self.value)):
            if value:
                line += f" {label} {value!r}"
        line += "".join(f" {key}" if value is True else f" {key}={value}"
                        for key, value in self.properties.items()
                        if key in ("focused", "live", "readonly", "modal", "hidden"))
        return "\n".join([line] + [child.dump(depth + 1) for child in self.children
                                   if child.role != "InlineTextBox"])
