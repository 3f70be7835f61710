# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: 2026 Vartik developers
"""A screen reader's round of the drill on the page, written once for every way a test plays it.

A touch screen reader (VoiceOver, TalkBack) presses what the pupil double-taps by a click on the
element itself, with no pointer and no hit test, and a field so activated takes the page's focus
and the on-screen keyboard's text; a desktop reader in browse mode does the same with Enter or
Space. Each Reader does that its own way to the controls of the page's accessible layer, and each
step is checked against what the program itself shows: its window as drawn (drill.py's places and
colours) and what it reported of its controls (webtest.program), never the layer's copy of a
value, which the browser edits by itself.

The round goes on past a failed step, so that a page that fails shows every step it fails; a
step after a failure may fail for its sake.
"""

import json
import re
import time

import drill
from drill import BLUE, MSG_WHOLE_NUMBER, RED, Failure
from webtest.program import Report

ENTRY = drill.ENTRY[1]
ANSWER = "Výsledek příkladu"
RIGHT_RESULT = "Správný výsledek"
PROBLEM = re.compile(r"(\d+) : (\d+) =")


class Reader:
    """What a screen reader does to the page's controls, each named as the reader hears it: a
    kind of protocol.json ("field" or "button") and its name.

    activate(kind, name)  a double tap, or Enter in browse mode: a button is pressed, a field
                          takes the page's focus for the keyboard. Returns None, or what kept it
                          from being done ("no button 'OK'").
    type(text)            the keyboard's text, into what has the page's focus
    erase()               the keyboard's Backspace, as often as empties a field
    key(name)             a key of a hardware keyboard (Tab)
    """

    name = "a screen reader"


# The layer's element of each kind of control.
_TAGS = {"field": "input", "button": "button"}


def element(kind, name):
    """A JavaScript expression for the layer's element of the control KIND NAME (runs of blanks
    aside), the last in the page's order (a box's over its window's), or undefined."""
    return (f"[...document.querySelectorAll('#layer {_TAGS[kind]}')].filter(e =>"
            f" (e.getAttribute('aria-label') || e.textContent).trim().split(/\\s+/).join(' ')"
            f" === {json.dumps(name)}).pop()")


def problem_of(report):
    """The problem on show as (dividend, divisor), or None."""
    found = [PROBLEM.fullmatch(text) for text in report.texts()]
    match = next((m for m in found if m), None)
    return (int(match[1]), int(match[2])) if match else None


class Round:
    """One round of READER on the page of DRILL (a drill.Drill, for its places, colours and
    screenshots)."""

    def __init__(self, drill_, reader):
        self.drill = drill_
        self.reader = reader
        self.page = drill_.page
        self.result = None  # the right result of the problem on show

    def fail(self, message):
        self.drill.fail(message)

    def report(self):
        return Report.read(self.page)

    def program_shows(self, what, check, seconds=10):
        """Waits until CHECK(the program's last report) holds, and returns that report; fails
        with WHAT, which CHECK stands for, and the report as it was."""
        report = self.drill.within(seconds, lambda: (lambda r: r if check(r) else None)(
            self.report()))
        if not report:
            self.fail(f"the program does not show {what}; it reports:\n{self.report()}")
        return report

    def drawn(self, what, check, seconds=10):
        if not self.drill.within(seconds, check):
            self.fail(f"the window does not show {what}")

    def activate(self, kind, name):
        trouble = self.reader.activate(kind, name)
        if trouble:
            self.fail(f"{self.reader.name} could not activate the {kind} {name!r}: {trouble}")

    def page_focus(self, kind, name):
        """The page's focus is on the layer's element of the control."""
        if not self.drill.within(5, lambda: self.page.evaluate(
                f"document.activeElement === {element(kind, name)}")):
            focus = self.page.evaluate(
                "(e => e.getAttribute('aria-label') || e.id || e.tagName)(document.activeElement)")
            self.fail(f"the page's focus is on {focus!r}, not on the {kind} {name!r}")


def starts(round_):
    """The window opens whole and drawn, with the program's focus in the entry."""
    page, window = round_.page, round_.drill.window
    if not page.wait_for("document.getElementById('status').hidden", timeout=240):
        round_.fail("the program did not start")
    drill.placed(round_.drill)
    round_.drawn("its heading", lambda: round_.drill.painted(BLUE, window.heading, least=500),
                 seconds=60)
    round_.program_shows("its focus in the entry", lambda r: r.focused() == ("field", ENTRY))


def entry_activated(round_):
    """The entry, activated, takes the page's focus; the program's stays there."""
    round_.activate("field", ENTRY)
    round_.page_focus("field", ENTRY)
    round_.program_shows("its focus in the entry", lambda r: r.focused() == ("field", ENTRY))


def typed(round_, text, field, erase=False):
    """TEXT typed reaches FIELD as the program holds and draws it (its digits are red). With
    ERASE, what the field holds is erased first."""
    if erase:
        round_.reader.erase()
    round_.reader.type(text)
    round_.program_shows(f"{text!r} in the field {field!r}", lambda r: r.value(field) == text)


def five_typed(round_):
    typed(round_, "5", ENTRY)
    round_.drawn("the 5 in the entry",
                 lambda: round_.drill.painted(RED, round_.drill.window.entry, least=20))


def no_problem(report):
    return problem_of(report) is None and report.find("field", ANSWER) is None


def box_for_5(round_):
    """With 5 in the entry, activating "Pokračuj" opens the entry check's box with the focus on
    its OK, and deals no problem: the box drops the press."""
    round_.activate("button", "Pokračuj")
    round_.drill.expect_box("activating Pokračuj with 5 in the entry")
    round_.program_shows(
        "the entry check's box with the focus on its OK",
        lambda r: r.find("dialog") is not None and MSG_WHOLE_NUMBER in r.texts()
        and r.focused() == ("button", "OK"))
    if round_.drill.painted(BLUE, round_.drill.window.problem) or not no_problem(round_.report()):
        round_.fail("activating Pokračuj with 5 in the entry dealt a problem")


def box_closed(round_):
    """Activating the box's OK closes it, and the program's focus is back in the entry, which
    still holds the 5."""
    round_.activate("button", "OK")
    round_.drawn("the box closed", round_.drill.box_closed)
    round_.program_shows(
        "the box closed, its focus in the entry holding 5",
        lambda r: r.find("dialog") is None and r.focused() == ("field", ENTRY)
        and r.value(ENTRY) == "5")
    if not no_problem(round_.report()):
        round_.fail("closing the box dealt a problem")


def fifty_typed(round_):
    """The entry, activated again, takes 50 in place of the 5."""
    round_.activate("field", ENTRY)
    typed(round_, "50", ENTRY, erase=True)
    # Red digits: a 5 alone is some 23 of the window's pixels, 50 twice that.
    round_.drawn("50 in the entry",
                 lambda: round_.drill.painted(RED, round_.drill.window.entry, least=40))


def dealt(round_, what):
    """A problem on show, where the layout puts it, with the program's focus in the empty
    answer field and no box; keeps its result."""
    window = round_.drill.window
    round_.drawn(f"a problem {what}", lambda: round_.drill.painted(BLUE, window.problem))
    round_.drill.place_is("the problem", BLUE, drill.with_width(window.problem, None))
    report = round_.program_shows(
        f"a problem {what}, its focus in the empty answer field",
        lambda r: problem_of(r) and r.focused() == ("field", ANSWER) and r.value(ANSWER) == ""
        and r.find("dialog") is None and "Chyba" not in r.texts())
    dividend, divisor = problem_of(report)
    round_.result = dividend // divisor


def deals(round_):
    """Activating "Pokračuj" with 50 in the entry deals a problem."""
    round_.activate("button", "Pokračuj")
    dealt(round_, "dealt by Pokračuj")


def answer_activated(round_):
    """The answer field, activated, takes the page's focus; the program's is there."""
    round_.activate("field", ANSWER)
    round_.page_focus("field", ANSWER)
    round_.program_shows("its focus in the answer field",
                         lambda r: r.focused() == ("field", ANSWER))


def judges(round_):
    """A wrong answer typed and "OK" activated: "Chyba" on red, the right result in red and the
    score line, each where the layout puts them, told as news."""
    if round_.result is None:
        round_.fail("no problem was dealt to answer")
    wrong, right = str(round_.result + 1), str(round_.result)
    typed(round_, wrong, ANSWER)
    round_.activate("button", "OK")
    window = round_.drill.window
    round_.drawn("Chyba", lambda: round_.drill.painted(RED, window.verdict))
    round_.drill.place_is("Chyba", RED, window.verdict)
    round_.drill.place_is("the right result", RED, window.right_result)
    score = window.score
    if round_.drill.capture(score).dark(round_.drill.box(score)) < 150 * round_.drill.scale ** 2:
        round_.fail("the window shows no score line after judging")
    round_.program_shows(
        f"Chyba, the right result {right} and the score, told as news",
        lambda r: "Chyba" in r.texts() and r.value(RIGHT_RESULT) == right
        and "Počet příkladů: 1 Počet chyb: 1" in r.texts()
        and f"Chyba. Správný výsledek: {right}." in r.said())


def next_problem(round_):
    """Activating "Další příklad" takes the verdict away and deals the next problem."""
    round_.activate("button", "Další příklad")
    round_.drawn("the verdict taken away",
                 lambda: not round_.drill.painted(RED, round_.drill.window.verdict))
    dealt(round_, "dealt by Další příklad")


def hardware_tab(round_):
    """A hardware keyboard's Tab still moves the program's focus: from the answer field to
    "OK"."""
    round_.reader.key("Tab")
    round_.program_shows("its focus moved on to OK", lambda r: r.focused() == ("button", "OK"))


def ends(round_):
    """Activating "Konec" ends the drill: the page says so and offers a new start."""
    round_.activate("button", "Konec")
    if not round_.page.wait_for("!document.getElementById('ended').hidden"
                                " && document.getElementById('stage').hidden", timeout=10):
        round_.fail("activating Konec did not end the drill")


STEPS = [
    ("the page starts", starts),
    ("the entry can be activated (takes the page's focus)", entry_activated),
    ("the keyboard's 5 reaches the entry", five_typed),
    ("with 5, activating Pokračuj gives the box and deals no problem", box_for_5),
    ("activating the box's OK brings the focus back to the entry", box_closed),
    ("the keyboard's 50 reaches the entry", fifty_typed),
    ("activating Pokračuj deals a problem", deals),
    ("the answer field can be activated", answer_activated),
    ("activating OK judges: Chyba, the right result, the score", judges),
    ("activating Další příklad deals the next problem", next_problem),
    ("a hardware Tab still moves the program's focus", hardware_tab),
    ("activating Konec ends the drill", ends),
]


def play(drill_, reader):
    """Plays the round of READER on the page of DRILL_; returns [(step, None or what failed)].
    Each failure keeps its screenshot, named after the drill's tag and the step's number."""
    round_ = Round(drill_, reader)
    tag = drill_.tag
    results = []
    for number, (name, step) in enumerate(STEPS, 1):
        drill_.tag = f"{tag}-{number:02}"
        started = time.monotonic()
        try:
            step(round_)
            failure = None
        except Failure as failed:
            failure = str(failed)
        results.append((name, failure))
        print(f"{'ok  ' if failure is None else 'FAIL'} {number:2}. {name}"
              f" ({time.monotonic() - started:.1f} s)")
        if failure:
            print("        " + failure.replace("\n", "\n        "))
            if step is starts:
                break  # nothing else can be played
    drill_.tag = tag
    return results


def summary(results, what, started):
    """Prints the round's verdict on WHAT, begun at STARTED (time.monotonic()), from RESULTS
    (play's); returns the test's exit status."""
    failed = [name for name, failure in results if failure]
    print(f"{'FAIL' if failed else 'PASS'} ({what}, {len(results) - len(failed)} of"
          f" {len(STEPS)} steps, {time.monotonic() - started:.0f} s)")
    return 1 if failed else 0
