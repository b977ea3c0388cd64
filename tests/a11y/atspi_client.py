#!/usr/bin/python3
"""A screen reader's view of the running program, over the real AT-SPI bus.

Run by atspi.sh with the program's process id. Every bus call has a time
limit of its own, and every case of CASES runs in a process of its own under
a limit too, so that a query the program never answers fails that case (and,
the program being stuck, the ones after it) instead of hanging the run.

Usage: atspi_client.py PID            all cases, one line each
       atspi_client.py PID CASE       one case, in this process
"""

import subprocess
import sys
import time

import pyatspi
from gi.repository import Atspi, GLib

TITLE = "Quindelo (V2.0)"
PROG, AKT = "Frei Programmierbar", "Aktuelle Systemzeit"
UNITS = ("Stunden", "Minuten", "Sekunden")
WEIGHTS = (32, 16, 8, 4, 2, 1)
CASE_SECONDS = 20
# For each bus call, from the first one on: libatspi's own limit (0.8 s) is
# short for a loaded machine, and it holds only once the program has been on
# the bus for 15 s.
QUERY_MILLISECONDS = 5000
# The AT-SPI text boundaries, as Orca asks for them.
BOUNDARIES = {
    "char": pyatspi.TEXT_BOUNDARY_CHAR,
    "word start": pyatspi.TEXT_BOUNDARY_WORD_START,
    "word end": pyatspi.TEXT_BOUNDARY_WORD_END,
    "sentence start": pyatspi.TEXT_BOUNDARY_SENTENCE_START,
    "sentence end": pyatspi.TEXT_BOUNDARY_SENTENCE_END,
    "line start": pyatspi.TEXT_BOUNDARY_LINE_START,
    "line end": pyatspi.TEXT_BOUNDARY_LINE_END,
}


class Failure(Exception):
    pass


def check(condition, message):
    if not condition:
        raise Failure(message)


def field_name(unit, panel):
    return f"{unit}, {panel}"


def led_name(unit, weight, panel):
    return f"{unit} {weight}, {panel}"


def states(accessible):
    return {pyatspi.stateToString(s) for s in accessible.getState().getStates()}


def wait_until(condition, seconds, what):
    deadline = time.monotonic() + seconds
    while True:
        value = condition()
        if value:
            return value
        if time.monotonic() > deadline:
            raise Failure(f"{what}: not within {seconds} s")
        time.sleep(0.05)


class Program:
    """The program's objects on the bus, found by their accessible names."""

    def __init__(self, pid):
        def application():
            for app in pyatspi.Registry.getDesktop(0):
                if app is not None and app.get_process_id() == pid:
                    return app
            return None

        self.app = wait_until(application, 15, f"process {pid} on the accessibility bus")
        self.by_name = {}
        self._walk(self.app)

    def _walk(self, accessible):
        for child in accessible:
            if child is None:
                continue
            self.by_name.setdefault(child.name, child)
            self._walk(child)

    def __getitem__(self, name):
        check(name in self.by_name, f'no object named "{name}"')
        return self.by_name[name]

    def text(self, name):
        return self[name].queryText().getText(0, -1)

    def press(self, name):
        action = self[name].queryAction()
        check(action.nActions == 1, f'"{name}" offers {action.nActions} actions')
        action.doAction(0)

    def write(self, name, text):
        check(self[name].queryEditableText().setTextContents(text), f'"{name}" refused "{text}"')
        wait_until(lambda: self.text(name) == text, 2, f'"{name}" reading "{text}"')


def listen(program, events, act, seconds):
    """Collects the events while act() runs, after Qt has heard of the listener."""
    seen, errors = [], []

    def collect(event):
        seen.append((event.type, event.source.name, event.detail1))

    def start():
        try:
            act(program)
        except (Failure, GLib.Error) as error:
            errors.append(error)
        return False

    pyatspi.Registry.registerEventListener(collect, *events)
    GLib.timeout_add(700, start)
    GLib.timeout_add(int((0.7 + seconds) * 1000), lambda: pyatspi.Registry.stop() or False)
    pyatspi.Registry.start()
    pyatspi.Registry.deregisterEventListener(collect, *events)
    if errors:
        raise errors[0]
    return seen


# The cases. Each starts from the program as the one before it left it and
# leaves the programmable panel at 00:00:00.


def window_is_a_frame_named_by_its_title(p):
    frames = [c for c in p.app if c is not None and c.getRole() == pyatspi.ROLE_FRAME]
    check([f.name for f in frames] == [TITLE], f"frames: {[f.name for f in frames]}")


def heading_reads_as_the_title(p):
    headings = [c for c in p.app[0] if c.getRole() == pyatspi.ROLE_LABEL and "V" in c.name]
    check([h.name for h in headings] == [TITLE], f"heading read as {[h.name for h in headings]}")


def minutes_field_text_is_one_run(p):
    name = field_name("Minuten", PROG)
    p.write(name, "08")
    text = p[name].queryText()
    for offset in range(3):
        run = text.getAttributeRun(offset, False)
        check(tuple(run[1:]) == (0, 2), f"attribute run at {offset} is {tuple(run[1:])}, not (0, 2)")
    p.write(name, "00")


def press_action_where_a_click_acts(p):
    wrong = []
    for panel in (PROG, AKT):
        for unit in UNITS:
            for weight in WEIGHTS:
                name = led_name(unit, weight, panel)
                led = p[name]
                wanted = ["Press"] if panel == PROG and name != led_name("Stunden", 32, PROG) else []
                action = led.queryAction()
                got = [action.getName(i) for i in range(action.nActions)]
                if got != wanted or "focusable" in states(led):
                    wrong.append(f"{name}: {got}, {sorted(states(led))}")
    check(not wrong, "; ".join(wrong))


def press_action_toggles_and_keeps_the_focus(p):
    hours, minutes = field_name("Stunden", PROG), field_name("Minuten", PROG)
    led = led_name("Minuten", 8, PROG)
    check("focused" in states(p[hours]), f'"{hours}" has not the focus to begin with')
    p.press(led)
    wait_until(lambda: p.text(minutes) == "08", 2, f'"{minutes}" reading "08"')
    check("checked" in states(p[led]), f'"{led}" lit but not checked')
    check(not p[led].queryComponent().grabFocus(), f'"{led}" took the focus')
    check("focused" in states(p[hours]), f'"{hours}" lost the focus to the press')
    p.press(led)
    wait_until(lambda: p.text(minutes) == "00", 2, f'"{minutes}" reading "00" again')
    check("checked" not in states(p[led]), f'"{led}" dark but still checked')


def press_action_validates_like_a_click(p):
    minutes = field_name("Minuten", PROG)
    for weight in (32, 16, 8, 4):
        p.press(led_name("Minuten", weight, PROG))
    message = "Bitte geben Sie einen gültigen Wert für die Minuten (0-59) ein!"

    def box():
        for window in p.app:
            if window is not None and window.name == "Fehler":
                return window
        return None

    found = wait_until(box, 3, 'a "Fehler" box')
    labels = []
    ok = None
    stack = [found]
    while stack:
        node = stack.pop()
        for child in node:
            stack.append(child)
            if child.getRole() == pyatspi.ROLE_LABEL:
                labels.append(child.name)
            if child.getRole() == pyatspi.ROLE_PUSH_BUTTON and child.name == "OK":
                ok = child
    check(message in labels, f"the box says {labels}")
    check(ok is not None, "the box has no OK button")
    ok.queryAction().doAction(0)
    wait_until(lambda: box() is None, 3, "the box closing")
    check(p.text(minutes) == "00", f'"{minutes}" reads "{p.text(minutes)}"')
    lit = [w for w in WEIGHTS if "checked" in states(p[led_name("Minuten", w, PROG)])]
    check(not lit, f"minutes LEDs still checked: {lit}")


def fields_read_only_or_editable_never_both(p):
    wrong = []
    for panel, wanted in ((PROG, {"editable"}), (AKT, {"read only"})):
        for unit in UNITS:
            name = field_name(unit, panel)
            got = states(p[name]) & {"editable", "read only"}
            if got != wanted:
                wrong.append(f"{name}: {sorted(got)}")
    check(not wrong, "; ".join(wrong))


def one_event_per_real_change(p):
    led = led_name("Minuten", 8, PROG)
    minutes = field_name("Minuten", PROG)

    def act(p):
        # Each write sets the whole row again, in the colours it has.
        p.write(minutes, "0")
        p.press(led)
        wait_until(lambda: p.text(minutes) == "08", 2, f'"{minutes}" reading "08"')
        p.write(minutes, "8")
        p.press(led)
        wait_until(lambda: p.text(minutes) == "00", 2, f'"{minutes}" reading "00" again')

    events = listen(p, ("object:state-changed:checked", "object:text-changed"), act, 1.5)
    checked = [e[1:] for e in events if e[0] == "object:state-changed:checked" and PROG in e[1]]
    check(checked == [(led, 1), (led, 0)], f"checked events: {checked}")
    texts = {e[1] for e in events if e[0].startswith("object:text-changed") and PROG in e[1]}
    check(texts == {minutes}, f"text events from {sorted(texts)}")


def ticks_send_only_real_changes(p):
    leds = [led_name(u, w, AKT) for u in UNITS for w in WEIGHTS]
    before = {name: int("checked" in states(p[name])) for name in leds}
    events = listen(p, ("object:state-changed:checked", "object:text-changed:insert"),
                    lambda p: None, 3.2)
    known = dict(before)
    repeats = []
    for kind, name, value in events:
        if kind == "object:state-changed:checked" and name in known:
            if value == known[name]:
                repeats.append(f"{name} -> {value}")
            known[name] = value
    check(not repeats, f"state events that change nothing: {repeats}")
    inserts = {}
    for kind, name, _ in events:
        if kind == "object:text-changed:insert":
            inserts[name] = inserts.get(name, 0) + 1
    seconds = inserts.pop(field_name("Sekunden", AKT), 0)
    check(1 <= seconds <= 4, f"the seconds field changed {seconds} times in 3.2 s")
    check(all(n <= 1 for n in inserts.values()), f"other text changes: {inserts}")


def every_text_query_answers(p):
    for panel in (PROG, AKT):
        for unit in UNITS:
            name = field_name(unit, panel)
            text = p[name].queryText()
            whole = text.getText(0, -1)
            n = len(whole)
            for boundary in BOUNDARIES.values():
                for offset in range(n + 1):
                    text.getTextBeforeOffset(offset, boundary)
                    text.getTextAfterOffset(offset, boundary)
                    text.getTextAtOffset(offset, boundary)
            for label in ("word start", "word end", "line start"):
                # A tick may come between the two questions; then both again.
                for _ in range(3):
                    whole = text.getText(0, -1)
                    got = tuple(text.getTextAtOffset(len(whole), BOUNDARIES[label]))
                    if text.getText(0, -1) == whole:
                        break
                wanted = (whole, 0, len(whole))
                check(got == wanted, f"{name}: the {label} at the end is {got}, not {wanted}")
    seconds = field_name("Sekunden", AKT)
    first = p.text(seconds)
    wait_until(lambda: p.text(seconds) != first, 3, "the clock ticking on")


def field_ranges_selection_and_insertion(p):
    minutes = field_name("Minuten", PROG)
    p.write(minutes, "12")
    text = p[minutes].queryText()
    ranges = {(0, 0): "", (1, 1): "", (2, 2): "", (0, 1): "1", (1, 2): "2", (0, -1): "12"}
    got = {r: text.getText(*r) for r in ranges}
    check(got == ranges, f"text ranges {got}, not {ranges}")

    def selections():
        """The count of selections, and the answers for indices -1, 0 and 1."""
        return text.getNSelections(), [tuple(text.getSelection(i)) for i in (-1, 0, 1)]

    def at_caret():
        # What Qt's bridge answers for an index that has no selection.
        return (text.caretOffset,) * 2

    check(selections() == (0, [at_caret()] * 3), f"without a selection: {selections()}")
    check(text.setSelection(0, 1, 2), "selecting the second digit was refused")
    wanted = (1, [at_caret(), (1, 2), at_caret()])
    check(selections() == wanted, f"with the second digit selected: {selections()}, not {wanted}")
    check(text.removeSelection(0), "removing the selection was refused")
    check(selections() == (0, [at_caret()] * 3), f"after removing it: {selections()}")

    editable = p[minutes].queryEditableText()
    p.write(minutes, "")
    editable.insertText(0, "34", 2)
    wait_until(lambda: p.text(minutes) == "34", 2, f'"{minutes}" reading "34" after the insertion')
    p.write(minutes, "1")
    editable.insertText(0, "2", 1)
    wait_until(lambda: p.text(minutes) == "21", 2, f'"{minutes}" reading "21" after the insertion')
    # The program answers only once it has handled the call.
    editable.insertText(1, "3", 1)
    check(p.text(minutes) == "21", f'a third character went in: "{p.text(minutes)}"')
    p.write(minutes, "00")


CASES = [
    ("3: the window is a frame named by its title", window_is_a_frame_named_by_its_title),
    ("4: the heading reads as the title", heading_reads_as_the_title),
    ("2: the text of a field is one attribute run", minutes_field_text_is_one_run),
    ("5: a press action where a click acts, and nowhere else", press_action_where_a_click_acts),
    ("5: the press toggles like a click and leaves the focus", press_action_toggles_and_keeps_the_focus),
    ("5: the press validates like a click, box included", press_action_validates_like_a_click),
    ("6: one checked event for one real change, none for a rewrite", one_event_per_real_change),
    ("7: read-only or editable, never both", fields_read_only_or_editable_never_both),
    ("8: ticks announce only what changed", ticks_send_only_real_changes),
    ("1: every text query answers, the end of the text included", every_text_query_answers),
    ("9: text ranges, the one selection and an insertion within the limit",
     field_ranges_selection_and_insertion),
]


def run_one(pid, title):
    function = dict(CASES)[title]
    Atspi.set_timeout(QUERY_MILLISECONDS, -1)
    try:
        function(Program(pid))
    except Failure as failure:
        print(failure)
        return 1
    except GLib.Error as error:
        print(f"the bus call failed: {error.message}")
        return 1
    return 0


def run_all(pid):
    failed = 0
    for title, _ in CASES:
        try:
            done = subprocess.run([sys.executable, __file__, str(pid), title], capture_output=True,
                                  text=True, timeout=CASE_SECONDS)
            ok, detail = done.returncode == 0, (done.stdout + done.stderr).strip()
        except subprocess.TimeoutExpired:
            ok, detail = False, f"no answer within {CASE_SECONDS} s: the program hangs"
        print(f"{'PASS' if ok else 'FAIL'}  {title}" + ("" if ok else f"\n      {detail}"),
              flush=True)
        failed += not ok
    print(f"{len(CASES) - failed} of {len(CASES)} cases passed")
    return 1 if failed else 0


if __name__ == "__main__":
    if len(sys.argv) == 3:
        sys.exit(run_one(int(sys.argv[1]), sys.argv[2]))
    sys.exit(run_all(int(sys.argv[1])))
