# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: 2026 Vartik developers

"""What a screen reader learns about the program's window and one of its edit fields.

    screen_reader_view.py PID WINDOW_NAME FIELD_NAME

Asks the accessibility bus, as a screen reader does, about the program with that process id
and prints one line, e.g.

    window=active field=focused text="5" selected=0-1

window: whether the window named WINDOW_NAME has the ACTIVE state (what tells a screen reader
that it is the window in use); field: whether the edit field named FIELD_NAME has the FOCUSED
state; text and selected: its text and its selection (none without one). "missing" stands
for what is not found. The program must have been started with accessibility enabled on its
session bus.
"""

import json
import sys
import warnings

import gi

gi.require_version("Atspi", "2.0")
from gi.repository import Atspi  # noqa: E402  (the version must be required first)


def program(pid):
    desktop = Atspi.get_desktop(0)
    for index in range(desktop.get_child_count()):
        application = desktop.get_child_at_index(index)
        try:
            if application is not None and application.get_process_id() == pid:
                return application
        except gi.repository.GLib.Error:  # an application that has just gone
            continue
    return None


def find(root, role, name):
    if root.get_role() == role and root.get_name().strip() == name:
        return root
    for index in range(root.get_child_count()):
        child = root.get_child_at_index(index)
        if child is not None and (found := find(child, role, name)) is not None:
            return found
    return None


def describe(pid, window_name, field_name):
    application = program(pid)
    if application is None:
        return "window=missing"
    window = None
    for index in range(application.get_child_count()):
        child = application.get_child_at_index(index)
        if child is not None and child.get_name().strip() == window_name:
            window = child
    if window is None:
        return "window=missing"
    states = window.get_state_set()
    words = ["window=" + ("active" if states.contains(Atspi.StateType.ACTIVE) else "inactive")]
    field = find(window, Atspi.Role.TEXT, field_name)
    if field is None:
        return " ".join(words + ["field=missing"])
    focused = field.get_state_set().contains(Atspi.StateType.FOCUSED)
    words.append("field=" + ("focused" if focused else "unfocused"))
    text = Atspi.Text.get_text(field, 0, Atspi.Text.get_character_count(field))
    words.append("text=" + json.dumps(text, ensure_ascii=False))
    if Atspi.Text.get_n_selections(field) > 0:
        selection = Atspi.Text.get_selection(field, 0)
        words.append(f"selected={selection.start_offset}-{selection.end_offset}")
    else:
        words.append("selected=none")
    return " ".join(words)


def main():
    if len(sys.argv) != 4:
        print(__doc__)
        return 2
    warnings.simplefilter("ignore")
    print(describe(int(sys.argv[1]), sys.argv[2].strip(), sys.argv[3].strip()))
    return 0


if __name__ == "__main__":
    sys.exit(main())
