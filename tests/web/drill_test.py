#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: 2026 Vartik developers
"""The page in headless Chromium, played as a pupil plays it, with real keys and clicks.

    drill_test.py PAGE_FOLDER SHOTS_FOLDER

The page is served from 127.0.0.1. Checked: the page's language, title, icon and loading line;
the focus in the entry at start; the entry check's modal box (Tab, Return, a click on its OK,
the dropped click on "Pokračuj"); an exercise started from the keyboard; a wrong and a right
answer and the score line, each where the window's layout puts it (the places the Linux and Wine
tests check); Esc ending the drill, after which the page offers a new start. At each step the
accessibility tree the browser hands screen readers is read too: the focus, the controls on show
with their names, descriptions and values, and the news in the live region. On a failure the
page's screenshot is kept in SHOTS_FOLDER; with VARTIK_TEST_SHOTS set to a folder, a
screenshot of each step is kept there. Exits 1 when a check fails, 77 (skipped) when
Chromium is missing.
"""

import os
import re
import sys
import time
import urllib.request

sys.dont_write_bytecode = True  # nothing written into the source tree
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import browser  # noqa: E402

# Places in the window, from its layout (x, y, width, height).
EDIT1 = (320, 136, 61, 30)
POKRACUJ = (474, 152)           # the middle of "Pokračuj"
OK_BUTTON = (685, 277)          # the middle of "OK" and of "Další příklad", which share the place
HEADING = (152, 8, 453, 56)
PROBLEM = (40, 240, 390, 75)
SCORE = (40, 364, 330, 22)
VERDICT = (380, 364, 214, 57)
RESULT = (440, 236, 153, 83)

BLUE, RED, LIME = (0, 0, 255), (255, 0, 0), (0, 255, 0)
# What Qt's web platform paints the title bar of the active window (the message box) with: the
# palette's highlight colour, which also marks the entry's selected text.
HIGHLIGHT = (48, 140, 198)


class Failure(Exception):
    pass


def _near(colour, wanted, tolerance=6):
    return all(abs(a - b) <= tolerance for a, b in zip(colour, wanted))


class Drill:
    def __init__(self, page, shots):
        self.page = page
        self.shots = shots
        self.origin = (0, 0)

    def shot(self, name):
        """Keeps the page at this step, in VARTIK_TEST_SHOTS when that names a folder."""
        folder = os.environ.get("VARTIK_TEST_SHOTS")
        if folder:
            self.page.screenshot(os.path.join(folder, f"web-{name}.png"))

    def fail(self, message):
        os.makedirs(self.shots, exist_ok=True)
        path = os.path.join(self.shots, "failure.png")
        self.page.screenshot(path)
        console = "\n  ".join(self.page.console[-20:])
        raise Failure(f"{message} (screenshot: {path})\n  console:\n  {console}")

    def at(self, x, y):
        return self.origin[0] + x, self.origin[1] + y

    def box(self, area, margin=0):
        """AREA of the window, widened by MARGIN, in page pixels."""
        x, y = self.at(area[0] - margin, area[1] - margin)
        return x, y, area[2] + 2 * margin, area[3] + 2 * margin

    def capture(self, area, margin=0):
        return self.page.screenshot(box=self.box(area, margin))

    def within(self, seconds, check):
        deadline = time.monotonic() + seconds
        while True:
            value = check()
            if value or time.monotonic() > deadline:
                return value
            time.sleep(0.1)

    def click(self, x, y):
        self.page.click(*self.at(x, y))

    # What the window shows.
    def painted(self, colour, area, least=2000):
        return self.capture(area).count(colour, self.box(area), tolerance=8) >= least

    def title_bar(self):
        """The open box's title bar as (x, y, width, height) in the window, or None. The box is
        centred on the window, below the entry field; its bar is a band of the highlight
        colour (the only other highlight is the entry's selection, above)."""
        top = 170
        for x in (400, 300, 500):
            column = self.capture((x, top, 1, 553 - top))
            rows = [y for y in range(top, 553) if _near(column.pixel(*self.at(x, y)), HIGHLIGHT)]
            if rows:
                break
        else:
            return None
        y, height = rows[0], len(rows)
        line = self.capture((0, y + 1, 800, 1))
        columns = [c for c in range(800) if _near(line.pixel(*self.at(c, y + 1)), HIGHLIGHT)]
        if len(columns) < 100:
            return None
        return columns[0], y, columns[-1] - columns[0] + 1, height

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

    def place_is(self, name, colour, expected, frame_margin=12):
        """COLOUR fills EXPECTED (x, y, width, height) of the window within 3 pixels each way
        (a width of None is not checked: the problem label sizes itself)."""
        x, y, width, height = expected
        search = (x, y, width or 400, height)
        image = self.capture(search, frame_margin)
        found = image.extent(colour, self.box(search, frame_margin), tolerance=8)
        if not found:
            self.fail(f"{name} shows no {colour}")
        found = (found[0] - self.origin[0], found[1] - self.origin[1], found[2], found[3])
        for got, want in zip(found, (x, y, width or found[2], height)):
            if abs(got - want) > 3:
                self.fail(f"{name} fills {found}, not {expected} within 3 pixels")
        print(f"  {name}: {found[2]}x{found[3]}+{found[0]}+{found[1]}")


ENTRY = ("textbox", "Zadej, největšího dělence:")
MSG_WHOLE_NUMBER = "Zkus napsat celé, nejméně dvojciferné číslo."


def words(text):
    return " ".join(text.split())


def tree_shows(drill, step, focused=None, present=(), absent=(), news=(), check=None):
    """Waits until the page's accessibility tree shows what a screen reader needs at STEP: the
    node of FOCUSED (role, name) focused, the nodes of PRESENT there and those of ABSENT not,
    the texts of NEWS in the live region, and CHECK(tree) true; returns the tree."""
    problems = []

    def shows():
        tree = drill.page.accessibility_tree()
        problems[:] = []
        node = tree.focused()
        if focused and (node is None or (node.role, words(node.name)) != focused):
            problems.append(f"focused: {node and (node.role, node.name)}, not {focused}")
        problems.extend(f"no {wanted}" for wanted in present if not tree.find(*wanted))
        problems.extend(f"{unwanted} is there" for unwanted in absent if tree.find(*unwanted))
        live = next((n for n in tree.walk() if n.properties.get("live")), None)
        said = words(live.text()) if live else ""
        problems.extend(f"the live region says {said!r}, without {text!r}"
                        for text in news if text not in said)
        if check and not check(tree):
            problems.append(f"{check.__doc__}")
        return None if problems else tree

    tree = drill.within(10, shows)
    if not tree:
        dump = drill.page.accessibility_tree().dump()
        drill.fail(f"{step}, in the accessibility tree: {'; '.join(problems)}\n{dump}")
    return tree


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
    with urllib.request.urlopen(urllib.request.Request(url + "vartik.wasm", method="HEAD")) as response:
        if response.headers["Content-Type"] != "application/wasm":
            raise Failure("the test's server does not serve .wasm as application/wasm")


def play(drill):
    page = drill.page
    print("The window opens in the page")
    if not page.wait_for("document.getElementById('status').hidden", timeout=240):
        drill.fail("the program did not start")
    rect = page.evaluate("(r => [r.left, r.top, r.width, r.height])"
                         "(document.getElementById('screen').getBoundingClientRect())")
    drill.origin = (round(rect[0]), round(rect[1]))
    if [round(v) for v in rect[2:]] != [800, 553]:
        drill.fail(f"the window is {rect[2]} x {rect[3]} in the page, not 800 x 553")
    if not drill.within(60, lambda: drill.painted(BLUE, HEADING, least=500)):
        drill.fail("the window's heading was never drawn")
    drill.shot("start")
    tree_shows(drill, "at start", focused=ENTRY,
               present=[("application", "Vartik"), ("StaticText", "Vartik celých čísel"),
                        ("button", "Pokračuj"), ("button", "Konec")],
               absent=[("button", "OK"), ("button", "Další příklad"),
                       ("textbox", "Výsledek příkladu")])

    print("The entry has the focus at start: 5 and Tab show the message box")
    page.type("5")
    if not drill.within(10, lambda: drill.painted(RED, EDIT1, least=20)):
        drill.fail("5 typed at start did not land in the entry")
    page.key("Tab")
    whole_number = drill.expect_box("5 and Tab")
    drill.shot("box-whole-number")
    if page.evaluate("document.activeElement.id") != "screen":
        drill.fail("the Tab that opened the box also took the page's focus off the program")

    def described(tree):
        """the box is not described by its message"""
        return words(tree.find("dialog").description) == MSG_WHOLE_NUMBER

    tree_shows(drill, "the box", focused=("button", "OK"),
               present=[("dialog", "vartik"), ("StaticText", MSG_WHOLE_NUMBER)],
               check=described)
    page.key("Enter")
    if not drill.within(10, drill.box_closed):
        drill.fail("Return did not close the box")
    def holds_5(tree):
        """the entry does not hold the 5"""
        return tree.focused().value == "5"

    tree_shows(drill, "the box closed", focused=ENTRY, absent=[("dialog", None)],
               check=holds_5)
    if not drill.within(10, lambda: drill.painted(HIGHLIGHT, EDIT1, least=50)):
        drill.fail("after the box the 5 in the entry is not selected")

    print("The selected 5 is replaced: 7 and Tab show the same message")
    page.type("7")
    page.key("Tab")
    bar = drill.expect_box("7 in place of the selected 5")
    if bar[2] != whole_number[2]:
        drill.fail(f"7 showed another box ({bar[2]} pixels wide, not {whole_number[2]})")
    page.key("Escape")
    if not drill.within(10, drill.box_closed):
        drill.fail("Escape did not close the box")

    print("12a and a click on Pokračuj: the box, closed by one click on its OK, no exercise")
    page.type("12a")
    drill.click(*POKRACUJ)
    bar = drill.expect_box("12a and a click on Pokračuj")
    if bar[2] != whole_number[2]:
        drill.fail(f"12a showed another box ({bar[2]} pixels wide, not {whole_number[2]})")
    drill.click(*ok_of(drill, bar))
    if not drill.within(10, drill.box_closed):
        drill.fail("one click on the box's OK did not close it")
    time.sleep(1)
    if drill.painted(BLUE, PROBLEM):
        drill.fail("the dropped click on Pokračuj started an exercise")
    if not drill.box_closed():
        drill.fail("the dropped click opened another box")

    print("50, Tab, Space start an exercise")
    page.type("50")
    page.key("Tab")
    page.key("Space")
    if not drill.within(10, lambda: drill.painted(BLUE, PROBLEM)):
        drill.fail("50, Tab, Space started no exercise")
    if not drill.box_closed():
        drill.fail("50, Tab, Space showed a message")
    drill.shot("asking")
    drill.place_is("the problem", BLUE, (40, 240, None, 75))
    tree = tree_shows(drill, "asking", focused=("textbox", "Výsledek příkladu"),
                      present=[("button", "OK")])
    problem = words(tree.focused().description)
    if not re.fullmatch(r"\d+ : \d+ =", problem) or not tree.find("StaticText", problem):
        drill.fail(f"the answer field is described {problem!r}, not by the problem on show")

    print("Up to 10 the results are 2 or 3: 0 is wrong, and 2 is right three times in four")
    page.key("Tab", shift=True)
    page.key("Tab", shift=True)
    page.type("10")
    page.key("Tab")
    page.key("Space")
    if not drill.within(10, lambda: drill.painted(BLUE, PROBLEM)):
        drill.fail("10, Tab, Space started no exercise")
    page.type("0")
    page.key("Tab")
    page.key("Space")
    if not drill.within(10, lambda: drill.painted(RED, VERDICT)):
        drill.fail("a wrong answer showed no Chyba")
    drill.shot("wrong")
    drill.place_is("Chyba", RED, VERDICT)
    drill.place_is("the right result", RED, RIGHT_RESULT)
    if drill.capture(SCORE).dark(drill.box(SCORE)) < 150:
        drill.fail("no score line after judging")
    tree = tree_shows(drill, "a wrong answer",
                      present=[("StaticText", "Chyba"), ("textbox", "Správný výsledek"),
                               ("StaticText", "Počet příkladů: 1 Počet chyb: 1"),
                               ("button", "Další příklad")],
                      absent=[("textbox", "Výsledek příkladu"), ("button", "OK"),
                              ("StaticText", "Správně")],
                      news=["Chyba.", "Správný výsledek:", "Počet příkladů: 1", "Počet chyb: 1"])
    result = tree.find("textbox", "Správný výsledek").value
    if not result.isdigit() or f"Správný výsledek: {result}." not in words(
            next(n for n in tree.walk() if n.properties.get("live")).text()):
        drill.fail(f"the right result {result!r} is not told as it is shown")
    if tree.focused() is None or tree.focused().role != "application":
        drill.fail("after OK the focus is not on the window itself")
    print(tree.dump())

    for _ in range(40):
        drill.click(*OK_BUTTON)                 # "Další příklad"
        time.sleep(0.3)
        page.type("2")
        page.key("Tab")
        page.key("Space")
        if drill.within(5, lambda: drill.painted(LIME, VERDICT)):
            break
        if not drill.within(5, lambda: drill.painted(RED, VERDICT)):
            drill.fail("an answer showed no verdict")
    else:
        drill.fail("2 was never judged right in 40 problems up to 10")
    drill.shot("right")
    drill.place_is("Správně", LIME, (380, 364, 214, 52))
    tree_shows(drill, "a right answer", present=[("StaticText", "Správně")],
               absent=[("StaticText", "Chyba")], news=["Správně.", "Počet příkladů:"])

    print("Esc ends the drill, and the page offers a new start")
    page.key("Escape")
    if not page.wait_for("!document.getElementById('ended').hidden"
                         " && document.getElementById('stage').hidden", timeout=10):
        drill.fail("Esc did not end the drill")
    if page.evaluate("document.activeElement.id") != "again":
        drill.fail("the link to start again does not have the focus")
    drill.shot("ended")
    tree_shows(drill, "the end", focused=("link", "Začít znovu"),
               present=[("StaticText", "Procvičování skončilo.")],
               absent=[("application", "Vartik"), ("textbox", None), ("button", None)])


# The red inside the right result's frame (the web platform draws Qt's Fusion style).
RIGHT_RESULT = (442, 238, 149, 79)


def ok_of(drill, bar):
    """The middle of the open box's OK, from its title bar: the Fusion style puts it at the
    box's lower right (measured on the entry check's box, whose text is two lines)."""
    x, y, width, _ = bar
    return x + width - 51, y + 115


def main():
    folder, shots = sys.argv[1], sys.argv[2]
    if not browser.CHROMIUM:
        print("chromium not found (Debian: chromium)")
        return 77
    server = browser.Server(folder)
    try:
        with browser.Browser() as page:
            page.navigate(server.url + "vartik.html")
            drill = Drill(page, shots)
            try:
                check_page(page, server.url)
                play(drill)
            except Failure as failure:
                print(f"FAIL: {failure}")
                return 1
    finally:
        server.close()
    print("PASS")
    return 0


if __name__ == "__main__":
    sys.exit(main())
