# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: 2026 Vartik developers
"""The page played as a pupil plays it, in any browser that has a driver (webtest.driver).

The steps and checks are the same in every browser; the driver brings the browser's own keys,
clicks and taps. On a touch screen the pupil taps the fields and buttons and types on the
on-screen keyboard; elsewhere the keyboard and the mouse do. The accessibility tree is read
where the driver hands it out. Places are the window's (its layout's pixels): the page may
show the window smaller than that, and each place is found in the page through the canvas's
place and scale.
"""

import functools
import json
import os
import re
import time
import types
import urllib.request

from webtest import layout
from webtest.image import BLENDED


def middle(place):
    """Where a click presses the button at PLACE."""
    x, y, width, height = place
    return x + width // 2, y + height // 2


def inset(place, by):
    """PLACE shrunk by BY pixels on every side."""
    x, y, width, height = place
    return x + by, y + by, width - 2 * by, height - 2 * by


def with_width(place, width):
    """PLACE of a label that sizes itself to its text, looked at this WIDTH (None: any)."""
    return place[0], place[1], width, place[3]


def after_text(place):
    """Where a tap puts the cursor after the text of the field at PLACE: a little inside its
    right end, clear of the frame, half way down."""
    x, y, width, height = place
    return x + width - 8, y + height // 2


@functools.cache
def window():
    """The window's places the drill looks at and presses, from its layout (x, y, width, height,
    or a point to press); read when the first drill starts, as the layout table is the build's."""
    places = layout.places()
    return types.SimpleNamespace(
        size=places["Form1"][2:],                # the client area's size
        entry=places["Edit1"],
        pokracuj=middle(places["Button1"]),
        ok_button=middle(places["Button3"]),     # and "Další příklad", which shares the place
        heading=places["Label1"],
        problem=with_width(places["Label4"], 390),
        score=with_width(places["Label7"], 330),
        right=places["Label5"],
        verdict=places["Label6"],                # the taller of the two verdicts
        # The red inside the right result's frame, 2 pixels (the web platform draws Qt's Fusion
        # style).
        right_result=inset(places["Edit3"], 2),
        # The fields: each one's name, and where a tap puts the cursor after its text.
        entry_field=(ENTRY[1], after_text(places["Edit1"])),
        answer_field=("Výsledek příkladu", after_text(places["Edit2"])),
    )


BLUE, RED, LIME = (0, 0, 255), (255, 0, 0), (0, 255, 0)
# What Qt's web platform paints the title bar of the active window (the message box) with: the
# palette's highlight colour, which also marks the entry's selected text.
HIGHLIGHT = (48, 140, 198)

ENTRY = ("textbox", "Zadej, největšího dělence:")
MSG_WHOLE_NUMBER = "Zkus napsat celé, nejméně dvojciferné číslo."
# More than the entry holds: erases it whole from its end.
ERASE = 8


class Failure(Exception):
    pass


def words(text):
    return " ".join(text.split())


def collapsed(lines):
    """LINES of a console, each message (its time aside) told once, where it first came, with
    how often it came: a warning repeated at every frame would otherwise push what came before
    it out of the lines a failure shows."""
    first, count = {}, {}
    for line in lines:
        message = line.split(" ", 2)[-1]
        first.setdefault(message, line)
        count[message] = count.get(message, 0) + 1
    return [line if count[message] == 1 else f"{line} ({count[message]} times)"
            for message, line in first.items()]


class Drill:
    """One play-through of the page in PAGE (a webtest.driver.Driver); failures leave a
    screenshot in SHOTS, named after TAG, as every step's does in VARTIK_TEST_SHOTS when that
    names a folder."""

    def __init__(self, page, shots, tag):
        self.page = page
        self.shots = shots
        self.tag = tag
        self.origin = (0, 0)
        self.scale = 1
        self.touch = page.on_screen_keyboard
        self.window = window()

    def shot(self, name):
        folder = os.environ.get("VARTIK_TEST_SHOTS")
        if folder:
            os.makedirs(folder, exist_ok=True)
            self.page.screenshot(os.path.join(folder, f"web-{self.tag}-{name}.png"))

    def fail(self, message):
        os.makedirs(self.shots, exist_ok=True)
        path = os.path.join(self.shots, f"{self.tag}-failure.png")
        self.page.screenshot(path)
        console = "\n  ".join(collapsed(self.page.console())[-20:]) or "(nothing)"
        raise Failure(f"{self.page.name}: {message} (screenshot: {path})\n  console:\n  {console}")

    # The window's places in the page.
    def at(self, x, y):
        return self.origin[0] + self.scale * x, self.origin[1] + self.scale * y

    def box(self, area, margin=0):
        """AREA of the window, widened by MARGIN, in page pixels."""
        x, y = self.at(area[0] - margin, area[1] - margin)
        return x, y, self.scale * (area[2] + 2 * margin), self.scale * (area[3] + 2 * margin)

    def in_window(self, box):
        """BOX of the page in the window's pixels."""
        return ((box[0] - self.origin[0]) / self.scale, (box[1] - self.origin[1]) / self.scale,
                box[2] / self.scale, box[3] / self.scale)

    def capture(self, area, margin=0):
        return self.page.screenshot(box=self.box(area, margin))

    def within(self, seconds, check):
        deadline = time.monotonic() + seconds
        while True:
            value = check()
            if value or time.monotonic() > deadline:
                return value
            time.sleep(0.1)

    # What the pupil does.
    def click(self, x, y):
        self.page.click(*self.at(x, y))

    def press(self, place, keys=()):
        """Presses the button at PLACE: a tap on a touch screen; elsewhere KEYS when given (the
        keyboard's way to it), else a click."""
        if self.touch:
            self.page.tap(*self.at(*place))
        elif keys:
            for key in keys:
                self.page.key(key)
        else:
            self.click(*place)

    def write(self, text, field, tap=False):
        """Types TEXT into FIELD, which has the focus, and checks that the field then holds TEXT,
        as the page's accessible layer has it from the program. On a touch screen the on-screen
        keyboard is up where a tap led to the field; with TAP the pupil taps the field for it,
        and erases what it holds."""
        name, place = field
        if self.touch and tap:
            self.page.tap(*self.at(*place))
            for _ in range(ERASE):
                self.page.key("Backspace")
        self.page.type(text)
        if not self.within(5, lambda: self.value(name) == text):
            self.fail(f"{text!r} typed into {name!r} left it holding {self.value(name)!r}")

    def value(self, name):
        """What the field NAME holds, as the page's accessible layer has it from the program."""
        return self.page.evaluate(
            "[...document.querySelectorAll('#layer input')].filter("
            f"f => f.getAttribute('aria-label') === {json.dumps(name)}).map(f => f.value)[0]")

    def problem(self):
        """The problem on show as (dividend, divisor), from the page's accessible layer."""
        text = self.page.evaluate(
            "[...document.querySelectorAll('#layer div')].map(d => d.textContent)"
            ".find(t => /^\\s*\\d+ : \\d+ =\\s*$/.test(t))")
        return tuple(int(n) for n in re.findall(r"\d+", text)) if text else None

    # What the window shows.
    def tolerance(self, colour, image):
        """How near COLOUR a pixel of IMAGE must be to count as it: where the window has more
        pixels than the screen shows it at, the browser shrinks it and blends a stroke's or an
        edge's colour with what is beside it, and a pure colour is taken in its blends too."""
        pure = all(channel in (0, 255) for channel in colour) and 0 in colour
        return BLENDED if self.scale * image.ratio < 1 and pure else 8

    def painted(self, colour, area, least=2000):
        image = self.capture(area)
        return (image.count(colour, self.box(area), self.tolerance(colour, image))
                >= least * self.scale ** 2)

    def title_bar(self):
        """The open box's title bar as (x, y, width, height) in the window, or None. The box is
        centred on the window, below the entry field; its bar is a band of the highlight
        colour (the only other highlight is the entry's selection, above)."""
        top = 170
        width, height = self.window.size
        image = self.capture((0, top, width, height - top))
        for x in (400, 300, 500):
            rows = image.extent(HIGHLIGHT, self.box((x, top, 1, height - top)), tolerance=6)
            if rows:
                break
        else:
            return None
        line = (self.origin[0], rows[1] + 1, self.scale * width, 1)
        columns = image.extent(HIGHLIGHT, line, tolerance=6)
        if image.count(HIGHLIGHT, line, tolerance=6) < 100 * self.scale:
            return None
        return self.in_window((columns[0], rows[1], columns[2], rows[3]))

    def box_open(self):
        return self.title_bar()

    def box_closed(self):
        return self.title_bar() is None

    def expect_box(self, what):
        bar = self.within(20, self.box_open)
        if not bar:
            self.fail(f"{what} showed no message box")
        # A key sent the moment the box is drawn can come before the box takes the keyboard.
        time.sleep(1)
        return bar

    def same_box(self, bar, first, what):
        # The same box is drawn alike: its width in whole page pixels.
        if abs(bar[2] - first[2]) * self.scale >= 1:
            self.fail(f"{what} showed another box ({bar[2]:g} pixels wide, not {first[2]:g})")

    def place_is(self, name, colour, expected, frame_margin=12):
        """COLOUR fills EXPECTED (x, y, width, height) of the window within 3 pixels each way,
        counted in the page's pixels where the page shows the window larger, and each edge one
        page pixel more where the browser shrinks the window and blends its edges (a width of
        None is not checked: the problem label sizes itself)."""
        x, y, width, height = expected
        search = (x, y, width or 400, height)
        image = self.capture(search, frame_margin)
        found = image.extent(colour, self.box(search, frame_margin), self.tolerance(colour, image))
        if not found:
            self.fail(f"{name} shows no {colour}")
        wanted = self.box((x, y, width or found[2] / self.scale, height))
        blended = 1 if self.tolerance(colour, image) == BLENDED else 0
        slack = [3 * max(1, self.scale) + blended * edges for edges in (1, 1, 2, 2)]
        shown = self.in_window(found)
        if any(abs(got - want) > most for got, want, most in zip(found, wanted, slack)):
            self.fail(f"{name} fills {tuple(round(v, 1) for v in shown)}, not {expected} within"
                      f" 3 pixels")
        print("  {}: {:g}x{:g}+{:g}+{:g}".format(name, *(round(v, 1) for v in (
            shown[2], shown[3], shown[0], shown[1]))))

    def tree_shows(self, step, focused=None, present=(), absent=(), news=(), check=None):
        """Waits until the page's accessibility tree shows what a screen reader needs at STEP:
        the node of FOCUSED (role, name) focused, the nodes of PRESENT there and those of ABSENT
        not, the texts of NEWS in the live region, and CHECK(tree) true; returns the tree (None
        where the driver cannot read it)."""
        if not self.page.reads_accessibility_tree:
            return None
        problems = []

        def shows():
            tree = self.page.accessibility_tree()
            problems[:] = []
            node = tree.focused()
            if focused and (node is None or (node.role, words(node.name)) != focused):
                problems.append(f"focused: {node and (node.role, node.name)}, not {focused}")
            problems.extend(f"no {wanted}" for wanted in present if not tree.find(*wanted))
            problems.extend(f"{unwanted} is there" for unwanted in absent if tree.find(*unwanted))
            said = words(live_text(tree))
            problems.extend(f"the live region says {said!r}, without {text!r}"
                            for text in news if text not in said)
            if check and not check(tree):
                problems.append(f"{check.__doc__}")
            return None if problems else tree

        tree = self.within(10, shows)
        if not tree:
            dump = self.page.accessibility_tree().dump()
            self.fail(f"{step}, in the accessibility tree: {'; '.join(problems)}\n{dump}")
        return tree


def live_text(tree):
    live = next((n for n in tree.walk() if n.properties.get("live")), None)
    return live.text() if live else ""


def check_page(page, url):
    """The page itself, before the program runs."""
    page.wait_for("document.readyState === 'complete'", timeout=60)
    with urllib.request.urlopen(url + "vartik.html") as response:
        html = response.read().decode()
    if "Vartik se načítá" not in html:
        raise Failure("the page has no Czech line to show while it loads")
    if page.evaluate("document.documentElement.lang") != "cs":
        raise Failure("the page is not marked as Czech")
    if page.evaluate("document.title") != "Vartik":
        raise Failure(f"the page is titled {page.evaluate('document.title')!r}")
    icon = page.evaluate("document.querySelector('link[rel=icon]').href")
    with urllib.request.urlopen(icon) as response:
        if response.headers["Content-Type"] != "image/png":
            raise Failure(f"the icon {icon} is not served as PNG")
    program = page.evaluate("document.querySelector('main').dataset.program")
    wasm = urllib.request.Request(f"{url}{program}.wasm", method="HEAD")
    with urllib.request.urlopen(wasm) as response:
        if response.headers["Content-Type"] != "application/wasm":
            raise Failure("the test's server does not serve .wasm as application/wasm")


def placed(drill):
    """Reads where the page shows the window, and checks that it is whole: at its own size
    where the page has room, else smaller in its own proportion, across the page's width."""
    rect, viewport = drill.page.evaluate(
        "[(r => [r.left, r.top, r.width, r.height])"
        "(document.getElementById('screen').getBoundingClientRect()),"
        " [document.documentElement.clientWidth, window.innerHeight]]")
    width, height = drill.window.size
    drill.origin = (rect[0], rect[1])
    drill.scale = rect[2] / width
    if drill.scale > 1 or abs(rect[3] - height * drill.scale) > 1:
        drill.fail(f"the window is {rect[2]} x {rect[3]} in the page, not {width} x"
                   f" {height} or less in that proportion")
    roomy = viewport[0] >= width + 100 and viewport[1] >= height + 100
    if roomy and drill.scale != 1:
        drill.fail(f"the window is drawn at {drill.scale:.3f} of its size in a page of"
                   f" {viewport[0]} x {viewport[1]}")
    if rect[0] < 0 or rect[0] + rect[2] > viewport[0]:
        drill.fail(f"the window ({rect[0]:g} to {rect[0] + rect[2]:g} across) does not fit the"
                   f" page's width of {viewport[0]}")
    print(f"  at {drill.scale:.3f} of its size in a page of {viewport[0]} x {viewport[1]}")


def turn(drill):
    """A tablet turned mid-drill, and back: the window refits without a reload, is drawn at
    its new scale where the layout puts it, and a tap still lands on "Další příklad"."""
    page = drill.page
    width, height = page.evaluate("[window.innerWidth, window.innerHeight]")
    for view in ((height, width), (width, height)):
        print(f"The tablet turned to {view[0]} x {view[1]}")
        before = drill.scale
        page.emulate(*view, scale=page.scale, mobile=True)
        refitted = (f"document.documentElement.clientWidth === {view[0]} && document"
                    f".getElementById('screen').getBoundingClientRect().width"
                    f" !== {before * drill.window.size[0]}")
        if not page.wait_for(refitted, timeout=10):
            drill.fail(f"turned to {view[0]} x {view[1]}, the window stays at {before:.3f} of"
                       f" its size")
        placed(drill)
        if not drill.within(10, lambda: drill.painted(LIME, drill.window.verdict)):
            drill.fail("turned, the window does not show its verdict where the layout puts it")
        drill.place_is("Správně", LIME, drill.window.right)
    drill.shot("turned-back")
    page.tap(*drill.at(*drill.window.ok_button))  # "Další příklad"
    if not drill.within(10, lambda: not drill.painted(LIME, drill.window.verdict)):
        drill.fail("after turning, a tap on Další příklad did not take the verdict away")
    drill.write("2", drill.window.answer_field)


def start(drill):
    """The window opens in the page, whole, at the scale the page gives it."""
    page = drill.page
    print(f"The window opens in the page ({page.name})")
    if not page.wait_for("document.getElementById('status').hidden", timeout=240):
        drill.fail("the program did not start")
    placed(drill)
    if not drill.within(60, lambda: drill.painted(BLUE, drill.window.heading, least=500)):
        drill.fail("the window's heading was never drawn")
    drill.shot("start")
    drill.tree_shows("at start", focused=ENTRY,
                     present=[("application", "Vartik"), ("StaticText", "Vartik celých čísel"),
                              ("button", "Pokračuj"), ("button", "Konec")],
                     absent=[("button", "OK"), ("button", "Další příklad"),
                             ("textbox", "Výsledek příkladu")])


def message_boxes(drill):
    """The entry's check and its message box, from the keyboard and from a button."""
    page = drill.page
    print("The entry has the focus at start: 5 and Tab show the message box")
    drill.write("5", drill.window.entry_field, tap=True)
    if not drill.within(10, lambda: drill.painted(RED, drill.window.entry, least=20)):
        drill.fail("5 typed at start did not land in the entry")
    page.key("Tab")
    whole_number = drill.expect_box("5 and Tab")
    drill.shot("box-whole-number")
    # On a touch screen the page's focus may be in the page's stand-in for the keyboard.
    focus, staged = page.evaluate("[document.activeElement.id,"
                                  " !!document.activeElement.closest('#stage')]")
    if focus != "screen" and not (drill.touch and staged):
        drill.fail(f"the Tab that opened the box also took the page's focus off the program"
                   f" (to {focus!r})")

    def described(tree):
        """the box is not described by its message"""
        return words(tree.find("dialog").description) == MSG_WHOLE_NUMBER

    drill.tree_shows("the box", focused=("button", "OK"),
                     present=[("dialog", "vartik"), ("StaticText", MSG_WHOLE_NUMBER)],
                     check=described)
    drill.press(ok_of(whole_number), ["Enter"])
    if not drill.within(10, drill.box_closed):
        drill.fail("Return did not close the box" if not drill.touch
                   else "a tap on OK did not close the box")

    def holds_5(tree):
        """the entry does not hold the 5"""
        return tree.focused().value == "5"

    drill.tree_shows("the box closed", focused=ENTRY, absent=[("dialog", None)], check=holds_5)
    if not drill.within(10, lambda: drill.painted(HIGHLIGHT, drill.window.entry, least=50)):
        drill.fail("after the box the 5 in the entry is not selected")

    print("The selected 5 is replaced: 7 and Tab show the same message")
    drill.write("7", drill.window.entry_field)
    page.key("Tab")
    drill.same_box(drill.expect_box("7 in place of the selected 5"), whole_number,
                   "7 in place of the selected 5")
    page.key("Escape")
    if not drill.within(10, drill.box_closed):
        drill.fail("Escape did not close the box")

    print("12a and a click on Pokračuj: the box, closed by one click on its OK, no exercise")
    drill.write("12a", drill.window.entry_field, tap=True)
    drill.press(drill.window.pokracuj)
    bar = drill.expect_box("12a and a click on Pokračuj")
    drill.same_box(bar, whole_number, "12a")
    drill.press(ok_of(bar))
    if not drill.within(10, drill.box_closed):
        drill.fail("one click on the box's OK did not close it")
    time.sleep(1)
    if drill.painted(BLUE, drill.window.problem):
        drill.fail("the dropped click on Pokračuj started an exercise")
    if not drill.box_closed():
        drill.fail("the dropped click opened another box")


def answers(drill):
    """An exercise from the entry, a wrong answer and a right one, each where the layout puts
    them."""
    page = drill.page
    print("50, Tab, Space start an exercise")
    drill.write("50", drill.window.entry_field)
    drill.press(drill.window.pokracuj, ["Tab", "Space"])
    if not drill.within(10, lambda: drill.painted(BLUE, drill.window.problem)):
        drill.fail("50, Tab, Space started no exercise")
    if not drill.box_closed():
        drill.fail("50, Tab, Space showed a message")
    drill.shot("asking")
    drill.place_is("the problem", BLUE, with_width(drill.window.problem, None))
    tree = drill.tree_shows("asking", focused=("textbox", "Výsledek příkladu"),
                            present=[("button", "OK")])
    if tree:
        problem = words(tree.focused().description)
        if not re.fullmatch(r"\d+ : \d+ =", problem) or not tree.find("StaticText", problem):
            drill.fail(f"the answer field is described {problem!r}, not by the problem on show")

    print("Up to 10 the results are 2 or 3: 0 is wrong, and 2 is right three times in four")
    if not drill.touch:
        page.key("Tab", shift=True)
        page.key("Tab", shift=True)
    drill.write("10", drill.window.entry_field, tap=True)
    drill.press(drill.window.pokracuj, ["Tab", "Space"])
    if not drill.within(10, lambda: drill.painted(BLUE, drill.window.problem)):
        drill.fail("10, Tab, Space started no exercise")
    if not drill.within(5, lambda: (drill.problem() or (99,))[0] <= 10):
        drill.fail(f"after 10, Tab, Space the problem is {drill.problem()}, not one up to 10")
    drill.write("0", drill.window.answer_field)
    drill.press(drill.window.ok_button, ["Tab", "Space"])
    if not drill.within(10, lambda: drill.painted(RED, drill.window.verdict)):
        drill.fail("a wrong answer showed no Chyba")
    drill.shot("wrong")
    drill.place_is("Chyba", RED, drill.window.verdict)
    drill.place_is("the right result", RED, drill.window.right_result)
    score = drill.window.score
    if drill.capture(score).dark(drill.box(score)) < 150 * drill.scale ** 2:
        drill.fail("no score line after judging")
    tree = drill.tree_shows(
        "a wrong answer",
        present=[("StaticText", "Chyba"), ("textbox", "Správný výsledek"),
                 ("StaticText", "Počet příkladů: 1 Počet chyb: 1"),
                 ("button", "Další příklad")],
        absent=[("textbox", "Výsledek příkladu"), ("button", "OK"), ("StaticText", "Správně")],
        news=["Chyba.", "Správný výsledek:", "Počet příkladů: 1", "Počet chyb: 1"])
    if tree:
        result = tree.find("textbox", "Správný výsledek").value
        if not result.isdigit() or f"Správný výsledek: {result}." not in words(live_text(tree)):
            drill.fail(f"the right result {result!r} is not told as it is shown")
        if tree.focused() is None or tree.focused().role != "application":
            drill.fail("after OK the focus is not on the window itself")
        print(tree.dump())

    for _ in range(40):
        # "Další příklad", tapped where the browser can tap (a laptop's touch screen).
        if page.can_tap:
            page.tap(*drill.at(*drill.window.ok_button))
        else:
            drill.click(*drill.window.ok_button)
        time.sleep(0.3)
        drill.write("2", drill.window.answer_field)
        drill.press(drill.window.ok_button, ["Tab", "Space"])
        if drill.within(5, lambda: drill.painted(LIME, drill.window.verdict)):
            break
        if not drill.within(5, lambda: drill.painted(RED, drill.window.verdict)):
            drill.fail("an answer showed no verdict")
    else:
        drill.fail("2 was never judged right in 40 problems up to 10")
    drill.shot("right")
    drill.place_is("Správně", LIME, drill.window.right)
    drill.tree_shows("a right answer", present=[("StaticText", "Správně")],
                     absent=[("StaticText", "Chyba")], news=["Správně.", "Počet příkladů:"])


def end(drill):
    """Esc ends the drill, and the page offers a new start."""
    page = drill.page
    print("Esc ends the drill, and the page offers a new start")
    page.key("Escape")
    if not page.wait_for("!document.getElementById('ended').hidden"
                         " && document.getElementById('stage').hidden", timeout=10):
        drill.fail("Esc did not end the drill")
    if page.evaluate("document.activeElement.id") != "again":
        drill.fail("the link to start again does not have the focus")
    drill.shot("ended")
    drill.tree_shows("the end", focused=("link", "Začít znovu"),
                     present=[("StaticText", "Procvičování skončilo.")],
                     absent=[("application", "Vartik"), ("textbox", None), ("button", None)])


def nothing_refused(drill):
    """The page's Content-Security-Policy refused nothing in the whole round: the page needs
    nothing from outside its folder, and runs no code made from text."""
    refused = [line for line in drill.page.console() if " refused: " in line]
    if refused:
        drill.fail("the page's policy refused " + "; ".join(refused))


def play(drill):
    start(drill)
    message_boxes(drill)
    answers(drill)
    if drill.touch and drill.page.can_emulate:
        turn(drill)
    nothing_refused(drill)
    end(drill)


def ok_of(bar):
    """The middle of the open box's OK, from its title bar: the Fusion style puts it at the
    box's lower right (measured on the entry check's box, whose text is two lines)."""
    x, y, width, _ = bar
    return x + width - 51, y + 115
