# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: 2026 Vartik developers
"""A seeded random walk through the page in Chromium: keys, clicks, taps, a screen reader's
presses and moves of the focus, an on-screen keyboard's text and a turned or resized viewport,
one at a time in any order, with what must always hold checked after every step.

What holds is the drill's own rules (webtest.rules) as the page shows them through its
accessible layer, the page's promises (the keyboard never lost, nothing in its console), and
the layer agreeing with the window the program draws. The steps a walk takes follow from its
seed; the problems are the program's own, dealt from its clock, so a replay takes the same
kinds of step at the same places but may meet other problems.
"""

import json
import random
import time

import drill
from drill import BLUE, HIGHLIGHT, LIME, RED, inset
from webtest import layout, rules
from webtest.driver import ProtocolError

NAVY = (0, 0, 128)  # the answer's digits

ENTRY, ANSWER, RESULT = "Zadej, největšího dělence:", "Výsledek příkladu", "Správný výsledek"
NEXT, OK, KONEC, POKRACUJ = "Další příklad", "OK", "Konec", "Pokračuj"
RIGHT, WRONG = "Správně", "Chyba"

# What the page shows, read at once: the layer's windows and controls (each where the page
# shows it, in page pixels), where the page's focus is and which element the canvas has as its
# active descendant, whether the drill ended, the canvas's place, and the console's faults.
STATE = """(() => {
  const layer = document.getElementById('layer');
  const canvas = document.getElementById('screen');
  const active = document.activeElement;
  const at = (element) => {
    const box = element.getBoundingClientRect();
    return [box.left, box.top, box.width, box.height];
  };
  const bad = /^\\d+ ms (error|uncaught|unhandled rejection|not loaded|refused): /;
  return {
    windows: [...layer.children].map((window) => ({
      id: window.id, kind: window.dataset.kind, at: at(window),
      text: [...window.querySelectorAll('[data-kind=text]')].map((text) => text.textContent),
    })),
    controls: [...layer.querySelectorAll('input, button, [data-kind=text]')].map((element) => ({
      id: element.id, kind: element.dataset.kind,
      name: element.tagName === 'INPUT' ? element.getAttribute('aria-label') : element.textContent,
      value: element.tagName === 'INPUT' ? element.value : null,
      boxed: !!element.closest('[data-kind=dialog]'), at: at(element),
    })),
    active: active === document.body ? 'body' : active.id || active.tagName,
    onLayer: layer.contains(active),
    descendant: canvas.getAttribute('aria-activedescendant'),
    running: document.getElementById('status').hidden,
    ended: !document.getElementById('ended').hidden,
    staged: !document.getElementById('stage').hidden,
    canvas: at(canvas),
    viewport: [document.documentElement.clientWidth, innerHeight],
    nodes: document.querySelectorAll('*').length,
    console: (window.vartikTestConsole || []).filter((line) => bad.test(line)),
  };
})()"""

# Until the program has handled a step and the browser has drawn what it made of it: the
# program hands the layer its controls from a zero timer after each event, and draws at the
# next frame.
SETTLED = ("new Promise((done) => setTimeout(() => requestAnimationFrame(() =>"
           " setTimeout(done, 0)), 0))")

# Views a walk turns the page to: CSS pixels across and down, and device pixels a CSS pixel.
DESK_VIEWS = ((1000, 700, 1), (683, 640, 1), (1000, 557, 1), (800, 600, 1), (1366, 768, 1),
              (600, 900, 1), (911, 540, 1), (1280, 800, 2))
# A tablet keeps its device pixels a CSS pixel; turned to one from two under emulation, the
# canvas comes out garbled (on main's page too), a fault left for now.
TABLET_VIEWS = ((768, 1024, 2), (1024, 768, 2), (600, 960, 2), (960, 600, 2))

KEYS = ("Tab",) * 8 + ("Tab+Shift",) * 5 + ("Enter",) * 5 + ("Space",) * 6 + \
       ("Backspace",) * 5 + tuple("0123456789") + tuple("axzkq")
# What an on-screen keyboard puts into a field besides digits: blanks, signs, Czech letters,
# a no-break space, other scripts' digits, emoji.
PIECES = (" ", "+", "-", "č", "Ř", "ů", "x", ".", "\u00a0", "\u0663", "½", "\U0001F600",
          "\U0001F44D\U0001F3FD")


def words(text):
    return " ".join(text.split())


def visible(text):
    """TEXT, held by a field, draws anything at all: True, False, or None for blanks alone,
    which draw nothing but the selection's colour where they are selected."""
    if text and not any(not character.isspace() for character in text):
        return None
    return bool(text)


class State:
    """What the page showed after a step, as STATE read it."""

    def __init__(self, raw):
        self.raw = raw
        self.windows = raw["windows"]
        self.controls = raw["controls"]
        self.boxes = [w for w in self.windows if w["kind"] == "dialog"]
        self.by_id = {c["id"]: c for c in self.controls}
        self.focused = self.by_id.get(raw["descendant"])
        texts = [words(c["name"]) for c in self.controls if c["kind"] == "text" and not c["boxed"]]
        self.problem = next(filter(None, (rules.problem(c["name"]) for c in self.controls
                                          if c["kind"] == "text" and not c["boxed"])), None)
        self.problem_text = next((c for c in self.controls if c["kind"] == "text"
                                  and not c["boxed"] and rules.problem(c["name"])), None)
        self.verdicts = [t for t in texts if t in (RIGHT, WRONG)]
        self.verdict = self.verdicts[0] if self.verdicts else None
        self.score = next(filter(None, (rules.score(c["name"]) for c in self.controls
                                        if c["kind"] == "text")), None)

    def control(self, kind, name, boxed=False):
        return next((c for c in self.controls if c["kind"] == kind and words(c["name"]) == name
                     and c["boxed"] == boxed), None)

    def value(self, name):
        field = self.control("field", name)
        return field["value"] if field else None

    def focused_on(self, kind, name, boxed=False):
        return self.focused is not None and self.focused is self.control(kind, name, boxed)

    def drawn(self):
        """What the window must be seen to show, by this state's layer."""
        return (bool(self.boxes), self.problem is not None, self.verdict,
                self.control("field", RESULT) is not None, self.control("button", OK) is not None,
                visible(self.value(ENTRY)), visible(self.value(ANSWER)))


def overlap(one, other):
    """The areas ONE and OTHER, each (x, y, width, height), share any pixel."""
    return (one[0] < other[0] + other[2] and other[0] < one[0] + one[2]
            and one[1] < other[1] + other[3] and other[1] < one[1] + one[3])


def was_dealt(before, after):
    """A problem came on show between the states BEFORE and AFTER: another text, or one where
    there was none (the same problem dealt twice running is not told apart)."""
    shown, old = after.problem_text, before.problem_text
    return shown is not None and (old is None or shown["name"] != old["name"])


class Fault(Exception):
    pass


class Walk:
    """One walk of STEPS steps from SEED through the page that PAGE (a Chromium driver) has
    open, served at URL; a failure's screenshot goes to SHOTS."""

    def __init__(self, page, url, seed, shots, views):
        self.page = page
        self.url = url
        self.seed = seed
        self.random = random.Random(seed)
        self.views = views
        self.drill = drill.Drill(page, shots, f"walk-{seed}")
        self.frame = None  # the screenshot the drawn checks read
        self.drill.capture = lambda area, margin=0: self.frame
        self.steps = []  # what each step did, since the page last loaded
        self.step = 0
        self.loads = 0
        self.samples = []  # (load, step, JS heap bytes, DOM nodes) after a collection
        self.seen = {"judged": 0, "boxes": 0, "problems": 0, "ends": 0, "drawn": 0}

    # The page.
    def read(self):
        return State(self.page.evaluate(STATE))

    def settled(self):
        self.page.evaluate(SETTLED); time.sleep(0.05); self.page.evaluate(SETTLED)
        return self.read()

    def load(self):
        """The page opened afresh, as the pupil's browser opens it, and the program started."""
        if self.loads == 0:
            self.page.navigate(self.url + "vartik.html")
        self.loads += 1
        started = ("document.readyState === 'complete' && document.getElementById('ended').hidden"
                   " && document.getElementById('status').hidden"
                   " && !!document.querySelector('#layer input')")
        deadline = time.monotonic() + 120
        while True:
            try:
                if self.page.evaluate(started):
                    break
            except ProtocolError:
                pass  # between the old document and the new one
            if time.monotonic() > deadline:
                raise Fault(f"seed {self.seed}, step {self.step}: the program did not start")
            time.sleep(0.05)
        self.state = self.settled()
        self.largest = 0  # the largest dividend the program has stored from the entry
        self.dealt_under = 0  # what it had stored when the problem on show was dealt
        self.drawn_as = None
        self.steps = []

    def run(self, steps, sample_every):
        self.load()
        weights = {"key": 30, "number": 14, "click": 22, "press": 6, "focus": 6, "text": 6,
                   "view": 1.5, "end": 0.15}
        if self.page.can_tap:
            weights.update(key=10, number=6, click=6, tap=26, text=20, view=2)
        kinds, chances = list(weights), list(weights.values())
        for self.step in range(1, steps + 1):
            kind = self.random.choices(kinds, chances)[0]
            before = self.state
            self.steps.append(f"{self.step}: " + getattr(self, f"do_{kind}")(before))
            self.state = self.checked(before, kind)
            if self.state.raw["ended"]:
                self.restart()
            elif self.step % sample_every == 0:
                self.sample()

    # The steps: each does one thing and says what, as the failure's list of steps shows it.
    def pick(self, items):
        """One of ITEMS, drawn alike however many there are, so that a replay draws alike."""
        draw = self.random.random()
        return items[int(draw * len(items))] if items else None

    def point(self, control):
        """A point within CONTROL (its layer element's place in the page), clear of its edge."""
        x, y, width, height = control["at"]
        across, down = self.random.random(), self.random.random()
        return (x + 2 + across * max(0, width - 4), y + 2 + down * max(0, height - 4))

    def do_key(self, state):
        key = self.pick(KEYS)
        if key == "Tab+Shift":
            self.page.key("Tab", shift=True)
        else:
            self.page.key(key)
        return f"key {key}"

    def typed(self, state):
        """A number as a pupil types one: an answer to the problem on show, mostly the right
        one, or a largest dividend, mostly one the entry takes; sometimes neither."""
        kind, which, draw = (self.random.random() for _ in range(3))
        if kind < 0.5 and state.problem:
            dividend, divisor = state.problem
            right = dividend // divisor
            answers = (right, right, right, right + 1, right - 1, f"+{right}", f" {right}",
                       f"{right} ", int(draw * 100))
            return str(answers[int(which * len(answers))])
        if which < 0.7:
            return str(10 + int(draw * 991))
        others = (int(draw * 10), 1001 + int(draw * 9000), "   ", "-5", "12a", "")
        return str(others[int(draw * len(others))])

    def do_number(self, state):
        # Signs come from the on-screen keyboard's text only: the driver has keys for letters,
        # digits and blanks.
        text = "".join(c for c in self.typed(state) if c.isalnum() or c == " ")
        for character in text:
            self.page.key("Space" if character == " " else character)
        return f"keys {text!r}"

    def do_text(self, state):
        if self.random.random() < 0.6:
            text = self.typed(state)
        else:
            text = "".join(self.pick(PIECES) if self.random.random() < 0.5
                           else str(int(self.random.random() * 10))
                           for _ in range(1 + int(self.random.random() * 4)))
        # As an Android keyboard sends it: into the focused element, no key presses.
        self.page.call("Input.insertText", text=text)
        return f"text {text!r} into {state.raw['active']}"

    def targets(self, state):
        """The controls a finger or pointer may go to: all on show, "Konec" aside, which ends the
        drill and has a step of its own."""
        return [c for c in state.controls if not (c["kind"] == "button" and c["name"] == KONEC)]

    def pointed(self, state, where):
        if self.random.random() < 0.1:
            x, y, width, height = state.raw["canvas"]
            point = (x + self.random.random() * width, y + self.random.random() * height)
            return point, "the window at"
        control = self.pick(self.targets(state))
        return self.point(control), words(control["name"]) or control["kind"]

    def do_click(self, state):
        (x, y), name = self.pointed(state, "click")
        self.page.click(x, y)
        return f"click {name} ({x:.0f}, {y:.0f})"

    def do_tap(self, state):
        (x, y), name = self.pointed(state, "tap")
        self.page.tap(x, y)
        return f"tap {name} ({x:.0f}, {y:.0f})"

    def do_press(self, state):
        """A touch screen reader's double tap, or a desktop one's Enter in browse mode: the
        layer's button clicked itself, whichever window it is in."""
        button = self.pick([c for c in self.targets(state) if c["kind"] == "button"])
        self.page.evaluate(f"document.getElementById({json.dumps(button['id'])}).click()")
        # The toolkit presses a button for a reader as its animated click does: drawn down, and
        # clicked as it comes up a tenth of a second later. No pupil's next step comes sooner.
        time.sleep(0.15)
        return f"reader presses {button['name']}"

    def do_focus(self, state):
        """A screen reader moving the page's focus onto one of the layer's controls."""
        control = self.pick([c for c in self.targets(state) if c["kind"] in ("field", "button")])
        self.page.evaluate(f"document.getElementById({json.dumps(control['id'])})"
                           ".focus({preventScroll: true})")
        return f"reader focuses {words(control['name'])}"

    def do_view(self, state):
        width, height, scale = self.pick(self.views)
        self.page.emulate(width, height, scale=scale, mobile=self.page.can_tap)
        # The page refits at the browser's resize event, the program at its own time after.
        self.page.wait_for(f"document.documentElement.clientWidth === {width}", timeout=10)
        return f"view {width} x {height} at {scale}"

    def do_end(self, state):
        if self.random.random() < 0.5:
            self.page.key("Escape")
            return "key Escape"
        konec = state.control("button", KONEC)
        x, y = self.point(konec)
        if self.page.can_tap:
            self.page.tap(x, y)
        else:
            self.page.click(x, y)
        return f"{'tap' if self.page.can_tap else 'click'} Konec ({x:.0f}, {y:.0f})"

    def restart(self):
        """After the drill's end, the page's link to start again, from the keyboard."""
        self.seen["ends"] += 1
        self.page.key("Enter")
        self.steps.append(f"{self.step}: Enter on Začít znovu")
        self.load()

    # The checks.
    def checked(self, before, kind):
        """The state after the step, once every check holds of it; the checks are tried again
        for a while, as the program and the browser each take their turn."""
        deadline = time.monotonic() + 3
        while True:
            after = self.settled()
            faults = self.faults(before, after, kind)
            if not faults:
                break
            if time.monotonic() > deadline:
                self.fail(faults, after)
            time.sleep(0.1)
        self.model(before, after)
        return after

    def checks_entry(self, before, after):
        """The step had the program check the entry: the focus left it, or a box opened."""
        return before.focused_on("field", ENTRY) and (
            not after.focused_on("field", ENTRY) or len(after.boxes) > len(before.boxes))

    def stored(self, before, after):
        """The largest dividend the program holds after the step: any whole number the entry
        held when checked, in range or not; else what it held before."""
        number = rules.number(before.value(ENTRY) or "")
        return number if self.checks_entry(before, after) and number is not None else self.largest

    def model(self, before, after):
        """What the walk keeps of the drill's state: the largest dividend stored, and what was
        seen."""
        if was_dealt(before, after):
            self.dealt_under = self.stored(before, after)
        self.largest = self.stored(before, after)
        self.seen["boxes"] += len(after.boxes) > len(before.boxes)
        self.seen["judged"] += bool(after.score and before.score and after.score[2]
                                    and after.score[0] == before.score[0] + 1)
        self.seen["problems"] += was_dealt(before, after)

    def faults(self, before, after, kind):
        raw = after.raw
        faults = [f"the console has {line!r}" for line in raw["console"]]
        if raw["ended"]:
            if raw["staged"] or raw["active"] != "again":
                faults.append(f"ended, with the page's focus on {raw['active']}, not on the link"
                              " to start again")
            return faults
        if not raw["running"] or not raw["staged"]:
            return faults + ["the program is not running"]
        faults += self.keyboard_faults(after)
        faults += self.box_faults(before, after)
        faults += self.drill_faults(before, after)
        faults += self.score_faults(before, after)
        faults += self.place_faults(after)
        if not faults and (after.drawn() != self.drawn_as or self.step % 25 == 0):
            faults += self.drawn_faults(after)
        return faults

    def keyboard_faults(self, after):
        """The keys reach the program wherever the page's focus is: on the canvas, on the
        keyboard's input while the program's focus is in a field, on the layer's element of
        the program's focus, or on an open box, which holds the program's focus while it is open
        (the box takes the page's focus as it opens, for a reader's sake; its keys go to the
        program as every layer element's do)."""
        raw = after.raw
        if raw["active"] == "screen":
            return []
        boxes = {window["id"] for window in raw["windows"] if window["kind"] == "dialog"}
        if raw["active"] in boxes:
            return []
        if raw["active"] == "keys":
            return [] if after.focused and after.focused["kind"] == "field" else [
                "the page's focus is on the keyboard's input, the program's on"
                f" {after.focused and words(after.focused['name'])}"]
        if raw["onLayer"]:
            return [] if raw["active"] == raw["descendant"] else [
                f"the page's focus is on the layer's {raw['active']}"
                f" ({words(after.by_id.get(raw['active'], {}).get('name', ''))}), the program's"
                f" on {after.focused and words(after.focused['name'])}"]
        return [f"the keyboard is lost: the page's focus is on {raw['active']}"]

    def box_faults(self, before, after):
        faults = []
        if len(after.boxes) > 1:
            faults.append(f"{len(after.boxes)} message boxes open")
        for box in after.boxes:
            said = words(" ".join(box["text"]))
            if said not in rules.MESSAGES:
                faults.append(f"a box says {said!r}")
        entry = before.value(ENTRY)
        if len(after.boxes) > len(before.boxes):
            said = words(" ".join(after.boxes[0]["text"]))
            number = rules.number(entry)
            if self.checks_entry(before, after) and not rules.entry_passes(entry):
                wanted = rules.MESSAGES[1 if number is not None and number > rules.MOST_LARGEST
                                        else 0]
            else:
                # An entry that passes opens a box only where nothing can be dealt from what
                # the program has stored (below 6 : 3).
                wanted = rules.MESSAGES[0] if self.stored(before, after) < 6 else None
            if said != wanted:
                faults.append(f"a box says {said!r} after the entry {entry!r}, with"
                              f" {self.stored(before, after)} stored: wanted {wanted!r}")
            if not after.focused_on("button", OK, boxed=True):
                faults.append("the box opened without the focus on its OK")
        if before.boxes and not after.boxes and not after.focused_on("field", ENTRY):
            faults.append("the box closed, and the focus is not back in the entry")
        if (self.checks_entry(before, after) and len(after.boxes) <= len(before.boxes)
                and not rules.entry_passes(entry)):
            faults.append(f"the entry was left holding {entry!r} without a message")
        return faults

    def drill_faults(self, before, after):
        faults = []
        for name in (ENTRY, ANSWER):
            value = after.value(name)
            if value is not None and rules.length(value) > rules.FIELD_LENGTH:
                faults.append(f"{name} holds {value!r}")
        if len(after.verdicts) > 1:
            faults.append("both verdicts on show")
        answers = [after.control("field", ANSWER), after.control("field", RESULT)]
        buttons = [after.control("button", OK), after.control("button", NEXT)]
        wanted = 1 if after.problem else 0
        if sum(map(bool, answers)) != wanted or sum(map(bool, buttons)) != wanted:
            faults.append(f"{sum(map(bool, answers))} of the answer and the right result and"
                          f" {sum(map(bool, buttons))} of OK and Další příklad on show, with"
                          f" {'a' if wanted else 'no'} problem")
        dealt = was_dealt(before, after)
        if after.problem:
            # A problem stays on show when the entry changes; it keeps to what it was dealt under.
            under = self.stored(before, after) if dealt else self.dealt_under
            dividend, divisor = after.problem
            broken = rules.broken_rule(dividend, divisor, under)
            if broken:
                faults.append(f"the problem {dividend} : {divisor} breaks the rule {broken}")
        if dealt and not after.boxes and (after.verdict or not after.focused_on("field", ANSWER)):
            faults.append("a problem dealt, and not asked for in the answer field")
        return faults

    def score_faults(self, before, after):
        if after.score is None:
            return ["no score line where a problem is on show"] if after.problem else []
        problems, errors, judged = after.score
        faults = []
        if errors > problems:
            faults.append(f"{errors} errors in {problems} problems")
        old = before.score or (0, 0, False)
        if (problems, errors, judged) == old:
            if after.verdict and not before.verdict:
                faults.append("a verdict with no answer counted")
            return faults
        if (problems, errors, judged) == (0, 0, False):
            if not after.problem or after.verdict:
                faults.append("the counts started again with no problem asked")
            return faults
        if problems != old[0] + 1 or not judged or not before.problem:
            return faults + [f"the counts went from {old[:2]} to {(problems, errors)}"]
        dividend, divisor = before.problem
        answer = rules.number(before.value(ANSWER) or "")
        right = answer == dividend // divisor
        if errors != old[1] + (0 if right else 1) or after.verdict != (RIGHT if right else WRONG):
            faults.append(f"the answer {before.value(ANSWER)!r} to {dividend} : {divisor} judged"
                          f" {after.verdict}, the counts {old[:2]} going to {(problems, errors)}")
        if not right and after.value(RESULT) != str(dividend // divisor):
            faults.append(f"the right result shown is {after.value(RESULT)!r}")
        if after.focused is not None:
            faults.append(f"after a verdict the focus is on {words(after.focused['name'])}, not"
                          " on the window")
        return faults

    def place_faults(self, after):
        """The window whole across the page where the page is wide enough, in its proportion,
        and the layer over it at the same scale."""
        x, y, width, height = after.raw["canvas"]
        across = after.raw["viewport"][0]
        size = self.drill.window.size
        faults = []
        if abs(height - width * size[1] / size[0]) > 1.5:
            faults.append(f"the window is {width:g} x {height:g} in the page")
        if across >= 600 and (x < 0 or x + width > across + 0.5):
            faults.append(f"the window ({x:g} to {x + width:g}) does not fit the page's {across}")
        mirrored = after.windows[0]["at"] if after.windows else None
        if mirrored and any(abs(a - b) > 1.5 for a, b in zip(mirrored, (x, y, width, height))):
            faults.append(f"the layer's window lies at {mirrored}, the canvas at"
                          f" {after.raw['canvas']}")
        return faults

    def drawn_faults(self, after):
        """The window drawn as the layer has it: the box, the problem, the verdict, the right
        result, OK (red) or Další příklad, and whether the entry and the answer hold anything;
        of what an open box lies over (where Qt puts it depends on the view), nothing."""
        window = self.drill
        x, y, width, height = after.raw["canvas"]
        window.origin, window.scale = (x, y), width / window.window.size[0]
        self.frame = self.page.screenshot(box=(x, y, width, height))
        places = layout.places()
        shown = after.drawn()
        box, problem, verdict, result, ok, entry, answer = shown
        entry_place, answer_place = inset(places["Edit1"], 3), inset(places["Edit2"], 4)
        # What is looked for: its name, whether the layer has it, where, and what is seen of it.
        looked_for = (
            ("Správně", verdict == RIGHT, window.window.verdict,
             lambda area: window.painted(LIME, area)),
            ("Chyba", verdict == WRONG, window.window.verdict,
             lambda area: window.painted(RED, area)),
            # OK's thin red letters, smoothed at two device pixels a CSS pixel, are never pure.
            ("red OK", ok, inset(places["Button3"], 4),
             lambda area: (window.painted(RED, area, least=20)
                           or self.frame.count(RED, window.box(area), 40)
                           >= 20 * window.scale ** 2)),
            ("the entry's text", entry, entry_place,
             lambda area: (window.painted(RED, area, least=10)
                           or window.painted(HIGHLIGHT, area, least=40))),
            ("the problem", problem, window.window.problem,
             lambda area: window.painted(BLUE, area)),
            ("the right result", result, window.window.right_result,
             lambda area: window.painted(RED, area)),
            ("the answer's text", answer, answer_place,
             lambda area: (window.painted(NAVY, area, least=40)
                           or window.painted(HIGHLIGHT, area, least=200))),
        )
        # The box as drawn: its title bar above what the layer has of it, and its shadow.
        covered = [inset(window.in_window(b["at"]), -6) for b in after.boxes]
        covered = [(bx, by - 30, bw, bh + 30) for bx, by, bw, bh in covered]
        wrong = []
        if self.box_drawn(after, places) != box:
            wrong.append(f"{'no ' if box else ''}a box drawn, the layer having"
                         f" {'one' if box else 'none'}")
        for name, want, area, seen in looked_for:
            if (want is not None and not any(overlap(area, other) for other in covered)
                    and seen(area) != want):
                wrong.append(f"{'no ' if want else ''}{name} drawn, the layer having"
                             f" {'it' if want else 'none'}")
        if not wrong:
            self.drawn_as = shown
            self.seen["drawn"] += 1
        return wrong

    def box_drawn(self, after, places):
        """A box's title bar drawn: above the box where the layer has one; else anywhere a box
        may be, in the highlight colour, which a field's selected text has too."""
        window = self.drill
        if after.boxes:
            bx, by, bw, _ = window.in_window(after.boxes[0]["at"])
            return window.painted(HIGHLIGHT, (bx + 4, by - 24, bw - 8, 20), least=bw * 8)
        bar = window.title_bar()
        fields = [inset(places[name], -2) for name in ("Edit1", "Edit2", "Edit3")]
        return bar is not None and not any(overlap(bar, field) for field in fields)

    def sample(self):
        """The JS heap after a full collection, and the page's elements."""
        self.page.call("HeapProfiler.collectGarbage")
        heap = self.page.call("Runtime.getHeapUsage")["usedSize"]
        self.samples.append((self.loads, self.step, heap, self.state.raw["nodes"]))

    def growth(self):
        """What the heap and the page's elements grew by in the longest stretch the page stayed
        loaded, from its first sample to its largest: (steps between, bytes, elements), or None
        with fewer than two samples in any stretch."""
        stretches = {}
        for load, step, heap, nodes in self.samples:
            stretches.setdefault(load, []).append((step, heap, nodes))
        longest = max(stretches.values(), key=lambda samples: samples[-1][0] - samples[0][0],
                      default=[])
        if len(longest) < 2:
            return None
        first = longest[0]
        return (longest[-1][0] - first[0], max(heap for _, heap, _ in longest) - first[1],
                max(nodes for _, _, nodes in longest) - first[2])

    def fail(self, faults, after):
        steps = "\n  ".join(self.steps[-40:])
        try:
            self.drill.fail("; ".join(faults))
        except drill.Failure as failure:
            raise Fault(f"seed {self.seed}, step {self.step}: {failure}\n"
                        f"the page's state: {json.dumps(after.raw, ensure_ascii=False)}\n"
                        f"the steps since the page loaded, the last 40:\n  {steps}") from None
