# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: 2026 Vartik developers

"""A blind pupil's round of the drill, heard through Orca.

Runs the built program with the installed Orca screen reader on a virtual X display, presses
keys as a pupil would, and checks after every step what Orca would have said: the "SPEECH
OUTPUT" lines of its debug log. Everything runs in a private D-Bus session, with HOME and the
XDG folders pointed at a scratch folder, and speech-dispatcher speaking into its dummy module,
so nothing outside the test is touched, and only processes the test started are ended.

    orca_test.py PROGRAM [--show]

--show prints what Orca said at each step, also when every check passes. Exits 77 (skipped)
when Orca or speech-dispatcher is not installed.
"""

import os
import re
import shutil
import signal
import subprocess
import sys
import tempfile
import time
from dataclasses import dataclass, field
from pathlib import Path

sys.dont_write_bytecode = True  # nothing written into the source tree
sys.path.insert(0, str(Path(__file__).resolve().parent.parent / "support"))
from xvfb import Display  # noqa: E402

HERE = Path(__file__).resolve().parent
SYSTEM_PYTHON = "/usr/bin/python3"  # Orca's modules belong to the system's Python
NEEDED = ["orca", "speech-dispatcher", "Xvfb", "xdotool", "dbus-run-session"]

# How long Orca may take over one step, and how long its log must stay quiet for the step to
# count as over (Orca logs every event it receives, so silence means it has caught up).
STEP_TIMEOUT = 15.0
QUIET = 0.8

PROBLEM = r"\b(\d+) : (\d+) =(?!\S)"
MSG_WHOLE_NUMBER = "Zkus napsat celé, nejméně dvojciferné číslo."
MSG_TOO_LARGE = "Moc to nepřeháněj, stačí počítat maximálně do tisíce."


@dataclass
class Step:
    """One thing the pupil does, and what the pupil must hear then, each exactly once."""

    name: str
    keys: list
    hear: list = field(default_factory=list)


def score(problems, errors):
    return rf"Počet příkladů: {problems}\s+Počet chyb: {errors}\b"


def field_read(content):
    """A field read as it takes the focus: its name, then its whole content, selected."""
    return rf"Zadej, největšího dělence:\s+text\. \| {re.escape(content)} selected\."


def message(text):
    # Line breaks in a message are pauses to the ear.
    return r"\s+".join(re.escape(word) for word in text.split())


def drill_steps(entry_read):
    """The heart of a round: an exercise from the keyboard, a wrong and a right answer, each
    time back to the entry, which ENTRY_READ(content) says how a field is heard. "{right}" and
    "{wrong}" stand for answers to the problem Orca has just read out, "{result}" for its
    result. Keys are xdotool key names; "type:" types text."""
    return [
        Step("50 into the entry", ["type:50"]),
        Step("Tab to Pokračuj", ["Tab"], ["Pokračuj"]),
        Step("Space on Pokračuj: a problem is dealt", ["space"], [PROBLEM]),
        Step("a wrong answer", ["type:{wrong}"]),
        Step("Tab to OK", ["Tab"], [r"\bOK\b"]),
        Step("Space on OK: wrong", ["space"],
             [r"\bChyba\b", r"Správný výsledek:?\s+{result}\b", score(1, 1)]),
        Step("Tab to the entry", ["Tab"], [entry_read("50")]),
        Step("Tab to Pokračuj", ["Tab"], ["Pokračuj"]),
        Step("Tab to Další příklad", ["Tab"], ["Další příklad"]),
        Step("Space on Další příklad: the next problem", ["space"], [PROBLEM]),
        Step("the right answer", ["type:{right}"]),
        Step("Tab to OK", ["Tab"], [r"\bOK\b"]),
        Step("Space on OK: right", ["space"], [r"\bSprávně\b", score(2, 1)]),
        Step("Tab to the entry", ["Tab"], [entry_read("50")]),
    ]


# The program's round: the drill, then the entry check's boxes.
ROUND = [
    Step("the window opens", [], ["Zadej, největšího dělence"]),
    *drill_steps(field_read),
    Step("5 into the entry", ["type:5"]),
    Step("Tab: a message", ["Tab"], [message(MSG_WHOLE_NUMBER)]),
    Step("Enter closes it: back in the entry", ["Return"], [field_read("5")]),
    Step("1001 into the entry", ["type:1001"]),
    Step("Tab: a message", ["Tab"], [message(MSG_TOO_LARGE)]),
    Step("Enter closes it: back in the entry", ["Return"], [field_read("1001")]),
    Step("12a into the entry", ["type:12a"]),
    Step("Tab: a message", ["Tab"], [message(MSG_WHOLE_NUMBER)]),
    Step("Enter closes it: back in the entry", ["Return"], [field_read("12a")]),
]


# News is heard where it comes, and nowhere else: neither told again when the focus comes
# back to the window, nor left for later.
NEWS = [PROBLEM, r"\bSprávně\b", r"\bChyba\b", r"Počet příkladů"]


class Failure(Exception):
    pass


def wait_for(condition, timeout, what):
    deadline = time.monotonic() + timeout
    while time.monotonic() < deadline:
        if condition():
            return
        time.sleep(0.05)
    raise Failure(f"timed out waiting for {what}")


class OrcaLog:
    """Orca's debug log, read as it grows."""

    def __init__(self, path):
        self.path = path
        self.lines = []

    def read(self):
        if self.path.exists():
            self.lines = self.path.read_text(encoding="utf-8", errors="replace").splitlines()
        return self.lines

    def spoken(self, start=0):
        """What Orca said from line START on: one string per utterance, lines rejoined."""
        said = []
        for line in self.lines[start:]:
            match = re.search(r" - SPEECH OUTPUT: '(.*)$", line)
            if match:
                said.append(match.group(1))
            elif said and line.startswith(" " * 18) and not said[-1].endswith("\0"):
                said[-1] += "\n" + line[18:]
        # The utterance ends at its closing quote; the voice settings after it are not speech.
        return [re.sub(r"'\s*(voice=\S+)?\s*\{.*$", "", text, flags=re.S).strip()
                for text in said]

    def wait_quiet(self, timeout):
        """Waits until the log has not grown for QUIET seconds."""
        deadline = time.monotonic() + timeout
        size = -1
        quiet_since = time.monotonic()
        while time.monotonic() < deadline:
            now = self.path.stat().st_size if self.path.exists() else 0
            if now != size:
                size, quiet_since = now, time.monotonic()
            elif time.monotonic() - quiet_since >= QUIET:
                self.read()
                return
            time.sleep(0.05)
        self.read()


class Session:
    """The processes of one run, all started here and all ended here."""

    def __init__(self, work, program):
        self.work = work
        self.program = program
        self.processes = []
        self.display = None
        self.log = OrcaLog(work / "orca.log")

    def start(self, name, command, **kwargs):
        output = open(self.work / f"{name}.out", "w", encoding="utf-8")
        process = subprocess.Popen(command, stdout=output, stderr=subprocess.STDOUT, **kwargs)
        self.processes.append((name, process))
        return process

    def stop(self):
        for _, process in reversed(self.processes):
            if process.poll() is None:
                process.terminate()
        for _, process in reversed(self.processes):
            try:
                process.wait(timeout=5)
            except subprocess.TimeoutExpired:
                process.kill()
                process.wait()
        if self.display:  # the last: every program above may still have been drawing on it
            self.display.close()

    def check_running(self):
        for name, process in self.processes:
            if process.poll() is not None:
                text = (self.work / f"{name}.out").read_text(errors="replace")[-2000:]
                raise Failure(f"{name} ended early ({process.returncode}):\n{text}")

    def start_display(self, size="800x600"):
        try:
            self.display = Display(f"{size}x24")
        except RuntimeError as error:
            raise Failure(str(error)) from error
        os.environ["DISPLAY"] = self.display.name

    def start_speech(self):
        config = self.work / "speech-dispatcher"
        config.mkdir()
        # The dummy module into ALSA's null device: no sound card or sound server is needed,
        # and what Orca sends is in Orca's own log.
        (config / "speechd.conf").write_text('AudioOutputMethod "alsa"\nAudioALSADevice "null"\n'
                                             'AddModule "dummy" "sd_dummy" ""\n'
                                             "DefaultModule dummy\n")
        socket = self.work / "speechd.sock"
        self.start("speech-dispatcher", ["speech-dispatcher", "--run-single", "--timeout", "0",
                                         "--config-dir", str(config), "--communication-method",
                                         "unix_socket", "--socket-path", str(socket)])
        wait_for(socket.exists, 20, "speech-dispatcher's socket")
        os.environ["SPEECHD_ADDRESS"] = f"unix_socket:{socket}"

    def start_orca(self):
        self.start("orca", [SYSTEM_PYTHON, str(HERE / "orca_headless.py"), str(self.log.path)])

        def registry_started():
            self.check_running()
            return any("ORCA: Starting registry" in line for line in self.log.read())

        wait_for(registry_started, 60, "Orca to start")

    def start_program(self):
        self.start("program", [str(self.program)], env=dict(os.environ, QT_QPA_PLATFORM="xcb"))

        def window():
            self.check_running()
            found = subprocess.run(["xdotool", "search", "--onlyvisible", "--name", "^Vartik$"],
                                   capture_output=True, text=True, check=False)
            return found.stdout.split()[:1]

        wait_for(window, 30, "the program's window")
        # No window manager runs: the test gives the window the keyboard focus, as one would.
        subprocess.run(["xdotool", "windowfocus", "--sync", window()[0]], check=True)

    def press(self, keys):
        for key in keys:
            if key.startswith("type:"):
                subprocess.run(["xdotool", "type", "--delay", "60", key[5:]], check=True)
            else:
                subprocess.run(["xdotool", "key", key], check=True)


def fill(text, values):
    for name, value in values.items():
        text = text.replace("{" + name + "}", value)
    return text


def play_steps(session, steps, show, check=None):
    """Plays STEPS and checks what Orca said at each; returns the names of the steps that
    failed. CHECK(step, keys, said), where given, returns what else went wrong at a step (KEYS
    as pressed, SAID the utterances heard)."""
    failures = []
    values = {}
    session.log.read()
    for number, step in enumerate(steps, 1):
        start = len(session.log.lines)
        keys = [fill(key, values) for key in step.keys]
        patterns = [fill(pattern, values) for pattern in step.hear]
        session.press(keys)

        def heard_all():
            session.check_running()
            session.log.read()
            said = " | ".join(session.log.spoken(start))
            return all(re.search(pattern, said) for pattern in patterns)

        try:
            wait_for(heard_all, STEP_TIMEOUT, "Orca")
        except Failure:
            pass
        session.log.wait_quiet(STEP_TIMEOUT)
        said = session.log.spoken(start)
        # Utterances one after another, as the pupil hears them.
        heard = " | ".join(said)

        missing = []
        for pattern in patterns:
            count = len(re.findall(pattern, heard))
            if count != 1:
                missing.append(f"{pattern!r} heard {count} times")
        for pattern in NEWS:
            count = len(re.findall(pattern, heard))
            if count and not any(pattern in expected for expected in step.hear):
                missing.append(f"{pattern!r} heard {count} times, out of its place")
        if check:
            missing.extend(check(step, keys, said))
        # The problem just dealt fixes the answers of the steps that follow.
        if PROBLEM in step.hear:
            found = list(re.finditer(PROBLEM, heard))
            if found:
                dividend, divisor = int(found[-1].group(1)), int(found[-1].group(2))
                result = dividend // divisor
                values = {"result": str(result), "right": str(result),
                          "wrong": str(result + 1)}
        verdict = "ok" if not missing else "FAIL: " + "; ".join(missing)
        if show or missing:
            shown = heard.replace("\n", "\\n") or "(nothing)"
            print(f"{number:2}. {step.name} [{' '.join(keys)}]\n    heard: {shown}\n    {verdict}")
        if missing:
            failures.append(step.name)
            if PROBLEM in step.hear and not values:
                print("    no problem was heard, so the round cannot go on")
                break
    return failures


def heard_czech(session):
    return any("language='cs'" in line for line in session.log.lines)


def play(session, show):
    failures = play_steps(session, ROUND, show)
    # Orca 43 logs the language a text is told to be in (it does not switch voices by it yet);
    # the fields' text must come as Czech.
    if not heard_czech(session):
        failures.append("Czech")
        print("FAIL: Orca was never told that a text is Czech")

    # Esc ends the program, as it does without a screen reader.
    program = dict(session.processes)["program"]
    session.press(["Escape"])
    try:
        program.wait(timeout=STEP_TIMEOUT)
    except subprocess.TimeoutExpired:
        failures.append("Esc ends the program")
        print("FAIL: Esc did not end the program")
    else:
        if program.returncode != 0:
            output = (session.work / "program.out").read_text(errors="replace")[-3000:]
            failures.append("Esc ends the program")
            print(f"FAIL: the program ended with status {program.returncode}:\n{output}")
    return failures


def inside(work, program, show):
    session = Session(work, program)
    try:
        session.start_display()
        session.start_speech()
        session.start_orca()
        session.start_program()
        failures = play(session, show)
    except Failure as failure:
        print(f"FAIL: {failure}")
        return 1
    finally:
        session.stop()
    if failures:
        print(f"FAIL: {len(failures)} of {len(ROUND)} steps were not heard as a pupil needs")
        print(f"Orca's whole log: {session.log.path} (kept)")
        return 1
    print(f"all {len(ROUND)} steps heard as a pupil needs")
    return 0


def missing_tools(needed=NEEDED):
    """The tools of NEEDED that are not installed, or None when all are."""
    missing = [tool for tool in needed if shutil.which(tool) is None]
    if not Path(SYSTEM_PYTHON).exists():
        missing.append(SYSTEM_PYTHON)
    return missing or None


def run_in_session(script, arguments, show, prefix="vartik-orca-"):
    """Runs SCRIPT ARGUMENTS WORK --inside [--show] with the system's Python inside a private
    D-Bus session, HOME and the XDG folders in a scratch folder WORK; returns its status. WORK
    is removed when the run passed, and kept (and named) when it did not."""
    work = Path(tempfile.mkdtemp(prefix=prefix))
    for name in ["home", "config", "data", "cache", "state", "runtime"]:
        (work / name).mkdir(mode=0o700)
    # Everything the session's services write lands here: the bus launcher, Orca's settings,
    # speech-dispatcher's logs. The in-memory settings backend keeps the session from
    # starting dconf, which would otherwise write the user's own settings file.
    scratch = dict(os.environ, HOME=str(work / "home"), XDG_CONFIG_HOME=str(work / "config"),
                   XDG_DATA_HOME=str(work / "data"), XDG_CACHE_HOME=str(work / "cache"),
                   XDG_STATE_HOME=str(work / "state"), XDG_RUNTIME_DIR=str(work / "runtime"),
                   GSETTINGS_BACKEND="memory", LANG="C.UTF-8", LANGUAGE="", LC_ALL="C.UTF-8")
    for name in ["DBUS_SESSION_BUS_ADDRESS", "AT_SPI_BUS_ADDRESS", "DISPLAY", "WAYLAND_DISPLAY",
                 "SPEECHD_ADDRESS", "QT_QPA_PLATFORM", "QT_ACCESSIBILITY",
                 "QT_LINUX_ACCESSIBILITY_ALWAYS_ON"]:
        scratch.pop(name, None)
    command = (["dbus-run-session", "--", SYSTEM_PYTHON, str(Path(script).resolve())]
               + [str(argument) for argument in arguments] + [str(work), "--inside"]
               + (["--show"] if show else []))
    status = subprocess.run(command, env=scratch, check=False).returncode
    if status == 0:
        shutil.rmtree(work, ignore_errors=True)
    else:
        print(f"The run's files are in {work}")
    return status


def main_in_session(script, doc, inside_function, needed, packages, prefix="vartik-orca-",
                    more=0):
    """What a round's command line does: SCRIPT TARGET [MORE arguments] [--show] starts the
    private session and runs SCRIPT TARGET ... WORK --inside in it, which calls
    INSIDE_FUNCTION(WORK, TARGET, show, ...). Exits 77 (skipped) when a tool of NEEDED is
    missing, naming the Debian PACKAGES."""
    args = [arg for arg in sys.argv[1:] if not arg.startswith("--")]
    show = "--show" in sys.argv
    if "--inside" in sys.argv:
        return inside_function(Path(args[-1]), Path(args[0]), show, *args[1:-1])
    if len(args) != 1 + more:
        print(doc)
        return 2
    missing = missing_tools(needed)
    if missing:
        print(f"skipped: missing {' '.join(missing)} (Debian packages {packages})")
        return 77
    return run_in_session(script, [Path(args[0]).resolve(), *args[1:]], show, prefix=prefix)


def main():
    return main_in_session(__file__, __doc__, inside, NEEDED,
                           "orca speech-dispatcher xvfb xdotool dbus-daemon")


if __name__ == "__main__":
    signal.signal(signal.SIGTERM, lambda *_: sys.exit(1))
    sys.exit(main())
