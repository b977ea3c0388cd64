"""Drives the real program from outside, as a person at a keyboard and mouse.

One Session per test: a scratch folder, the servers the test asks for (an
Xvfb of its own, openbox, weston, a session bus with AT-SPI's bus, a Wine
prefix), the program, and every process it started, ended when the session
ends. Keys and buttons go through XTEST, a press and its release both as
device events, so that the X server never keeps a key held for a window that
has gone. Geometry and pixels come straight from the X server.

On a failure the session keeps a screenshot of the whole screen and the
program's output in its folder and prints where; E2E_KEEP=1 keeps it always.
"""

import glob
import os
import re
import select
import shutil
import signal
import subprocess
import sys
import tempfile
import time
import unittest

from Xlib import X, XK, Xatom, display, error
from Xlib.ext import xtest

from screen import (  # noqa: F401 (the tests take these from here)
    TITLE,
    TITLE_RE,
    WIN_W,
    WIN_H,
    LIT,
    DARK,
    OUTLINE,
    PANELS,
    WEIGHTS,
    LED_LEFTS,
    LED_TOPS,
    UNITS,
    FIELD_LEFTS,
    FIELD_TOP,
    FIELD_W,
    FIELD_H,
    Failure,
    Image,
    deadline_loop as _deadline_loop,
    face_problem,
    led_origin as _led_origin,
    wait_for_picture,
)

SCREEN_W, SCREEN_H = 1280, 1024

# How long waits last by default; the machine may be busy.
POLL = 0.1


# A zone half an hour off UTC, so that showing UTC or a whole-hour error
# shows as a wrong reading of the system time.
HALF_HOUR_ZONE = "<+0530>-05:30"


def use_time_zone(zone):
    """The test and every program it starts from now on keep time in ZONE."""
    os.environ["TZ"] = zone
    time.tzset()


def deadline_loop(seconds, interval=POLL):
    """Yields until SECONDS have passed, at least once, pausing between."""
    return _deadline_loop(seconds, interval)


class Process:
    """A process the session started; its output goes to LOG."""

    def __init__(self, argv, log, env=None, **popen):
        self.argv, self.log = argv, log
        out = open(log, "wb") if isinstance(log, str) else log
        self.popen = subprocess.Popen(argv, stdin=subprocess.DEVNULL, stdout=out, stderr=subprocess.STDOUT,
                                      env=env, **popen)
        if isinstance(log, str):
            out.close()
        self.pid = self.popen.pid

    def running(self):
        return self.popen.poll() is None

    def wait(self, seconds):
        """The exit code, or None if it still runs SECONDS later."""
        try:
            return self.popen.wait(seconds)
        except subprocess.TimeoutExpired:
            return None

    def stop(self):
        if self.running():
            self.popen.terminate()
            if self.wait(2) is None:
                self.popen.kill()
        self.popen.wait()


class Session:
    """The servers, the program and the scratch folder of one test."""

    def __init__(self, name):
        self.name = name
        self.dir = tempfile.mkdtemp(prefix=f"quindelo-e2e-{name}.", dir=os.environ.get("TMPDIR", "/tmp"))
        self.runtime = os.path.join(self.dir, "runtime")
        os.mkdir(self.runtime, 0o700)
        self.step_name = "setup"
        self.processes = []
        self.cleanups = []
        self.x = None
        self.xvfb = None
        self.app = None
        self.win = None
        self.geo = None
        self.shots = 0
        self.wl_client = None
        self.env = dict(os.environ)
        self.env.pop("WAYLAND_DISPLAY", None)
        # A session bus address, as every desktop has; without one libdbus
        # tries dbus-launch, and LeakSanitizer reports a leak inside libdbus.
        self.env.update(XDG_RUNTIME_DIR=self.runtime, DBUS_SESSION_BUS_ADDRESS=f"unix:path={self.runtime}/bus")

    # The session's frame: steps, failures, the end.

    def __enter__(self):
        try:
            self.setup()
        except BaseException:
            self.__exit__(*sys.exc_info())
            raise
        return self

    def setup(self):
        """What every session of a kind starts with."""

    def __exit__(self, kind, value, trace):
        kept = kind is not None or os.environ.get("E2E_KEEP")
        if kind is not None:
            print(f"FAIL [{self.step_name}]: {value}", file=sys.stderr)
            self._keep_evidence()
        for cleanup in reversed(self.cleanups):
            try:
                cleanup()
            except Exception as e:  # one failing end must not leave the others running
                print(f"cleanup: {e}", file=sys.stderr)
        if self.x:
            try:
                self.x.close()
            except error.ConnectionClosedError:
                pass
        for process in reversed(self.processes):
            process.stop()
        if kept:
            print(f"screenshots and logs kept in {self.dir}", file=sys.stderr)
        else:
            shutil.rmtree(self.dir, ignore_errors=True)
        return False

    def _keep_evidence(self):
        if self.x and self.xvfb and self.xvfb.running():
            try:
                self.grab_screen().save_png(os.path.join(self.dir, "failure.png"))
            except Exception as e:
                print(f"no screenshot: {e}", file=sys.stderr)
        log = os.path.join(self.dir, "app.log")
        if os.path.exists(log) and os.path.getsize(log):
            with open(log, errors="replace") as f:
                print("program output:\n" + "".join("  " + line for line in f), file=sys.stderr)

    def step(self, name):
        self.step_name = name
        print(f"== {name}", flush=True)

    def fail(self, message):
        raise Failure(message)

    def path(self, name):
        return os.path.join(self.dir, name)

    def spawn(self, argv, log, env=None, **popen):
        process = Process(argv, self.path(log) if isinstance(log, str) else log, env or self.env, **popen)
        self.processes.append(process)
        return process

    def forget(self, process):
        self.processes.remove(process)

    # Servers.

    def start_xvfb(self, width=SCREEN_W, height=SCREEN_H):
        """An Xvfb on the first free display, answering; with -displayfd the
        server picks the number itself, so parallel runs do not collide. A
        number just given up by a departing server can still be refused by
        its lock a moment after the new one answered; then it is tried again."""
        attempts = []
        for _ in range(5):
            if self._try_xvfb(width, height):
                return
            with open(self.path("xvfb.log"), errors="replace") as f:
                attempts.append(f.read())
            self.forget(self.xvfb)
            self.xvfb.stop()
            self.xvfb = None
        self.fail(f"no Xvfb came up in 5 tries; last log: {attempts[-1]}")

    def _try_xvfb(self, width, height):
        read_end, write_end = os.pipe()
        self.xvfb = self.spawn(["Xvfb", "-displayfd", str(write_end), "-nolisten", "tcp",
                                "-screen", "0", f"{width}x{height}x24"], "xvfb.log", pass_fds=(write_end,))
        os.close(write_end)
        number = b""
        try:
            end = time.monotonic() + 10
            while not number.endswith(b"\n") and time.monotonic() < end:
                ready, _, _ = select.select([read_end], [], [], 0.2)
                if ready:
                    chunk = os.read(read_end, 16)
                    if not chunk:
                        break
                    number += chunk
                elif not self.xvfb.running():
                    break
        finally:
            os.close(read_end)
        if not number.strip():
            return False
        name = f":{number.strip().decode()}"
        try:
            self.x = display.Display(name)
        except Exception:
            return False
        # Still there a moment later: not refused by a departing server's lock.
        time.sleep(0.3)
        try:
            self.x.get_input_focus()
        except Exception:
            self.x = None
            return False
        if not self.xvfb.running():
            self.x = None
            return False
        self.x.set_error_handler(lambda *args: None)
        self.root = self.x.screen().root
        self.env["DISPLAY"] = name
        self.display_name = name
        return True

    def start_openbox(self):
        """openbox with its stock settings, once it has taken charge."""
        home = self.path("home")
        os.makedirs(home, exist_ok=True)
        # With many servers starting beside it, openbox now and then cannot
        # open a display that answers everyone else; it is started again.
        for _ in range(3):
            wm = self.spawn(["openbox", "--sm-disable"], "wm.log", env=dict(self.env, HOME=home))
            for _ in deadline_loop(10):
                if self.wm_name():
                    self.wm = wm
                    return
                if not wm.running():
                    break
            if wm.running():
                self.fail("openbox did not take charge of the screen within 10 s")
            self.forget(wm)
            time.sleep(0.2)
        with open(self.path("wm.log"), errors="replace") as f:
            self.fail(f"openbox did not start in 3 tries: {f.read()}")

    def wm_name(self):
        """The name of the window manager in charge, or None."""
        check = self.atom_property(self.root, "_NET_SUPPORTING_WM_CHECK", Xatom.WINDOW)
        if not check:
            return None
        child = self.x.create_resource_object("window", check[0])
        name = self.atom_property(child, "_NET_WM_NAME", self.atom("UTF8_STRING"))
        return bytes(name).decode() if name else None

    def start_buses(self):
        """A session bus at the address the program is given, with AT-SPI's
        bus launcher on it."""
        bus = self.spawn(["dbus-daemon", "--session", "--nofork", f"--address={self.env['DBUS_SESSION_BUS_ADDRESS']}"],
                         "bus.log")
        socket = os.path.join(self.runtime, "bus")
        for _ in deadline_loop(5):
            if os.path.exists(socket):
                break
            if not bus.running():
                break
        if not os.path.exists(socket):
            self.fail(f"no session bus: {self.read('bus.log')}")
        self.spawn(["/usr/libexec/at-spi-bus-launcher", "--launch-immediately"], "launcher.log")

    def read(self, name):
        with open(self.path(name), errors="replace") as f:
            return f.read()

    # The program.

    def start(self, argv, seconds=20, log="app.log", env=None, painted=True):
        """Starts the program (or a command that runs it) on X and waits for
        its visible main window and, unless PAINTED is off, for its face: a
        window is mapped before it is first painted, and on a busy machine
        the screen shows nothing of it for a while."""
        env = dict(env or self.env, QT_QPA_PLATFORM="xcb")
        self.app = self.spawn(argv, log, env=env)
        self.win = self.wait_window(TITLE_RE, seconds, "the main window")
        self.geo = self.geometry(self.win)
        if painted:
            self.wait_painted(seconds)
        return self.win

    def wait_exit(self, seconds):
        """The program's exit code, once it has ended within SECONDS."""
        status = self.app.wait(seconds)
        if status is None:
            self.fail(f"the program still runs {seconds} s later")
        self.forget(self.app)
        self.app = None
        return status

    def check_exit(self, seconds, after):
        status = self.wait_exit(seconds)
        if status != 0:
            self.fail(f"the program ended with exit code {status} {after}")

    def check_running(self, after):
        if not self.app or not self.app.running():
            self.fail(f"the program has ended: {after}")
        if not self.find_windows(TITLE_RE):
            self.fail(f"the main window is no longer visible: {after}")

    def quit_alt_s(self, seconds=5):
        """Alt+S on the main window ends the program with exit code 0."""
        self.focus(self.win)
        self.keys("alt+s")
        self.check_exit(seconds, "after Alt+S")

    # Windows.

    def atom(self, name):
        return self.x.intern_atom(name)

    def atom_property(self, window, name, kind=X.AnyPropertyType):
        try:
            prop = window.get_full_property(self.atom(name), kind)
        except error.XError:
            return None
        return prop.value if prop else None

    def window_name(self, window):
        for name, kind in (("_NET_WM_NAME", self.atom("UTF8_STRING")), ("WM_NAME", X.AnyPropertyType)):
            value = self.atom_property(window, name, kind)
            if value:
                return bytes(value).decode(errors="replace")
        return None

    def windows(self, window=None):
        """Every window in the tree below WINDOW (the root)."""
        try:
            children = (window or self.root).query_tree().children
        except error.XError:
            return
        for child in children:
            yield child
            yield from self.windows(child)

    def visible_windows(self):
        for window in self.windows():
            try:
                if window.get_attributes().map_state == X.IsViewable:
                    yield window
            except error.XError:
                continue

    def wait_new_window(self, shown, what, seconds=10):
        """Waits for a visible window whose id is not in SHOWN (a popup)."""
        for _ in deadline_loop(seconds):
            new = [w for w in self.visible_windows() if w.id not in shown]
            if new:
                return new[0]
        self.fail(f"{what} did not appear within {seconds} s")

    def find_windows(self, title_re):
        """The visible windows whose title matches."""
        found = []
        pattern = re.compile(title_re)
        for window in self.windows():
            try:
                if window.get_attributes().map_state != X.IsViewable:
                    continue
            except error.XError:
                continue
            name = self.window_name(window)
            if name is not None and pattern.search(name):
                found.append(window)
        return found

    def wait_window(self, title_re, seconds=10, what=None):
        for _ in deadline_loop(seconds):
            found = self.find_windows(title_re)
            if found:
                return found[0]
        if self.app and not self.app.running():
            what = what or f"/{title_re}/"
            self.fail(f"the program ended (exit code {self.app.popen.returncode}) before {what} showed")
        self.fail(f"no visible window matching /{title_re}/ within {seconds} s")

    def wait_no_window(self, title_re, seconds=5):
        for _ in deadline_loop(seconds):
            if not self.find_windows(title_re):
                return
        self.fail(f"a window matching /{title_re}/ is still visible after {seconds} s")

    def check_no_window(self, title_re, why):
        found = self.find_windows(title_re)
        if found:
            self.fail(f"{why}: a window matching /{title_re}/ appeared ({hex(found[0].id)})")

    def geometry(self, window):
        """(x, y, w, h) of the window on the screen, from the X server."""
        try:
            g = window.get_geometry()
            at = self.root.translate_coords(window, 0, 0)
        except error.XError:
            self.fail(f"window {hex(window.id)} is gone")
        return at.x, at.y, g.width, g.height

    def frame_extents(self, window):
        """(left, right, top, bottom) of the frame a window manager put round it."""
        value = self.atom_property(window, "_NET_FRAME_EXTENTS", Xatom.CARDINAL)
        return tuple(value) if value else (0, 0, 0, 0)

    def outer_geometry(self, window):
        """(x, y, w, h) of the window with its frame."""
        x, y, w, h = self.geometry(window)
        left, right, top, bottom = self.frame_extents(window)
        return x - left, y - top, w + left + right, h + top + bottom

    def check_centred(self, window, what, screen=(SCREEN_W, SCREEN_H), outer=None, seconds=2):
        """The window's outer rectangle is centred, at the latest SECONDS from
        now (a window manager frames a window after it is mapped). One pixel
        of slack covers rounding the odd remainder either way."""
        outer = outer or self.outer_geometry
        for _ in deadline_loop(seconds):
            x, y, w, h = outer(window)
            want = ((screen[0] - w) // 2, (screen[1] - h) // 2)
            if abs(x - want[0]) <= 1 and abs(y - want[1]) <= 1:
                return
        self.fail(f"{what} (outer {w}x{h}) is at {x},{y}; centred on the {screen[0]}x{screen[1]} screen "
                  f"it would be at {want[0]},{want[1]}")

    def focus(self, window):
        """Gives the window the keyboard focus, as a click into it would."""
        for _ in deadline_loop(10):
            window.set_input_focus(X.RevertToParent, X.CurrentTime)
            self.x.sync()
            if self.focused() == window.id:
                return
        self.fail(f"could not focus window {hex(window.id)}")

    def focused(self):
        return self.x.get_input_focus().focus.id if hasattr(self.x.get_input_focus().focus, "id") else 0

    def wait_focus(self, window, what, seconds=5):
        for _ in deadline_loop(seconds):
            focus = self.focused()
            if focus == window.id:
                return
        where = "the root window" if focus == self.root.id else hex(focus)
        self.fail(f"the keyboard focus is not on {what} (window {hex(window.id)}) after {seconds} s but on {where}")

    def active_window(self):
        value = self.atom_property(self.root, "_NET_ACTIVE_WINDOW", Xatom.WINDOW)
        return value[0] if value else 0

    def client_message(self, window, name, data):
        from Xlib.protocol import event

        message = event.ClientMessage(window=window, client_type=self.atom(name), data=(32, (data + [0] * 5)[:5]))
        self.root.send_event(message, event_mask=X.SubstructureRedirectMask | X.SubstructureNotifyMask)
        self.x.sync()

    def activate(self, window):
        """The window manager makes the window the active one, as a taskbar asks."""
        for _ in deadline_loop(5):
            self.client_message(window, "_NET_ACTIVE_WINDOW", [2, X.CurrentTime, 0])
            if self.active_window() == window.id:
                return
        self.fail("the window manager did not make the window active")

    def move(self, window, x, y):
        window.configure(x=x, y=y)
        self.x.sync()
        for _ in deadline_loop(5):
            if self.geometry(window)[:2] == (x, y):
                return
        self.fail(f"could not move window {hex(window.id)} to {x},{y}")

    # Keys and buttons, through XTEST: each press and release is a device event.

    def _keycode(self, name):
        keysym = XK.string_to_keysym(name)
        if keysym == 0 and len(name) == 1:
            keysym = ord(name)
        code = self.x.keysym_to_keycode(keysym)
        if not code:
            self.fail(f"no key for {name!r} on this keyboard")
        return code

    def _fake(self, kind, detail=0, **where):
        xtest.fake_input(self.x, kind, detail, **where)
        self.x.sync()

    KEY_ALIASES = {"alt": "Alt_L", "ctrl": "Control_L", "shift": "Shift_L", "-": "minus", " ": "space"}

    def keys(self, *combos, delay=0.05):
        """Presses and releases each combination ("Tab", "alt+s", "shift+Home")
        in turn: modifiers down, the key down and up, modifiers up."""
        for combo in combos:
            names = [self.KEY_ALIASES.get(n, n) for n in (combo.split("+") if combo != "+" else ["plus"])]
            codes = [self._keycode(n) for n in names]
            for code in codes:
                self._fake(X.KeyPress, code)
            for code in reversed(codes):
                self._fake(X.KeyRelease, code)
            time.sleep(delay)

    def type(self, text, delay=0.05):
        self.keys(*[self.KEY_ALIASES.get(c, c) for c in text], delay=delay)

    def pointer(self):
        p = self.root.query_pointer()
        return p.root_x, p.root_y

    def move_pointer(self, x, y):
        self._fake(X.MotionNotify, x=x, y=y)
        for _ in deadline_loop(5, 0.01):
            if self.pointer() == (x, y):
                return
        self.fail(f"the pointer did not reach {x},{y}")

    def button(self, number, down):
        self._fake(X.ButtonPress if down else X.ButtonRelease, number)

    def click(self, x, y, number=1, repeat=1, delay=0.06):
        self.move_pointer(x, y)
        for i in range(repeat):
            if i:
                time.sleep(delay)
            self.button(number, True)
            self.button(number, False)

    def drag(self, points, number=1, pause=0.2, hold=None):
        """Presses the button at the first point, moves through the others
        and lets go, holding the key HOLD ("Alt_L") down throughout."""
        if hold:
            self._fake(X.KeyPress, self._keycode(hold))
        self.move_pointer(*points[0])
        self.button(number, True)
        for point in points[1:]:
            time.sleep(pause)
            self.move_pointer(*point)
        time.sleep(pause)
        self.button(number, False)
        if hold:
            self._fake(X.KeyRelease, self._keycode(hold))
        time.sleep(pause)

    # Pixels.

    def grab_screen(self, x=0, y=0, w=None, h=None):
        """A rectangle of the screen, as the X server has it."""
        w = w or self.x.screen().width_in_pixels - x
        h = h or self.x.screen().height_in_pixels - y
        reply = self.root.get_image(x, y, w, h, X.ZPixmap, 0xFFFFFFFF)
        data = reply.data
        rgb = bytearray(w * h * 3)
        # 32 bits a pixel, blue first.
        rgb[0::3], rgb[1::3], rgb[2::3] = data[2::4], data[1::4], data[0::4]
        return Image(w, h, rgb)

    def client_geometry(self):
        """Where the main window's client area is now; on Wayland, where it
        was last found on the screen."""
        return self.wl_client if self.wl_client else self.geometry(self.win)

    def grab(self, name=None):
        """The main window's client area; kept as NAME.png with E2E_KEEP. Its
        attribute taken is the wall-clock time before and after the grab."""
        self.geo = self.client_geometry()
        before = time.time()
        shot = self.grab_screen(*self.geo)
        shot.taken = (before, time.time())
        self.shots += 1
        self.shot_name = f"{name or 'shot'}-{self.shots}.png"
        if os.environ.get("E2E_KEEP"):
            shot.save_png(self.path(self.shot_name))
        return shot

    def keep(self, image, name):
        """Saves IMAGE in the session folder; returns its path for a message."""
        path = self.path(name)
        image.save_png(path)
        return path

    def wait_screen(self, what, judge, seconds=10, name="wait"):
        """Screenshots of the client area until JUDGE finds in one what WHAT
        names (JUDGE returns None, or else what it sees instead); returns that
        one. Every check of the screen waits here: what a check reads may come
        a frame or a tick later than the event that asked for it."""
        return wait_for_picture(lambda: self.grab(name), judge, seconds, what,
                                lambda shot: self.keep(shot, f"{name}.png"), POLL)

    def wait_painted(self, seconds=10):
        """Waits until the window's face is drawn: every LED with its outline
        and a fill lit or dark."""
        return self.wait_screen("the window's face drawn", face_problem, seconds, "painted")

    # The program's face.

    led_origin = staticmethod(_led_origin)

    def row_problem(self, shot, panel, unit):
        """The value an LED row shows, read from each cell's centre, and None;
        or None and what is wrong: a centre neither lit nor dark means the
        LEDs are not where they belong, or not drawn yet."""
        value = 0
        for i, weight in enumerate(WEIGHTS):
            x, y = self.led_origin(panel, unit, i)
            colour = shot.pixel(x + 10, y + 10)
            if colour == LIT:
                value += weight
            elif colour != DARK:
                return None, (f"LED {unit} {weight} of panel {panel} has the fill #{colour}, "
                              f"neither lit #{LIT} nor dark #{DARK}")
        return value, None

    def read_rows(self, shot, panel, strict=True):
        """The values of the panel's three rows; with STRICT off, None where
        one cannot be read."""
        rows = []
        for unit in UNITS:
            value, problem = self.row_problem(shot, panel, unit)
            if problem and strict:
                self.fail(f"{problem} (screenshot {self.keep(shot, 'unreadable.png')})")
            if problem:
                return None
            rows.append(value)
        return tuple(rows)

    def rows_seen(self, shot, panel):
        """The panel's rows in SHOT as a reading ("12:0:0"), or what makes
        them unreadable."""
        for unit in UNITS:
            value, problem = self.row_problem(shot, panel, unit)
            if problem:
                return problem
        return "%d:%d:%d" % self.read_rows(shot, panel)

    def wait_rows(self, panel, std, minutes, sek, seconds=5):
        """Screenshots until the panel's rows show these values (None for
        any); fails with the last reading."""
        wanted = (std, minutes, sek)

        def judge(shot):
            rows = self.read_rows(shot, panel, strict=False)
            if rows and all(w is None or w == r for w, r in zip(wanted, rows)):
                return None
            return f"panel {panel} shows {self.rows_seen(shot, panel)} in its LEDs"

        show = ":".join("-" if w is None else str(w) for w in wanted)
        return self.wait_screen(f"panel {panel} showing {show} in its LEDs", judge, seconds, "rows")

    def check_clock_rows(self, name, seconds=3):
        """The system-time LEDs show the local time, at the latest SECONDS
        from now (before its first tick the panel shows 00:00:00, and a window
        just uncovered may not be drawn yet). The ticks land just after each
        second boundary, but a busy machine may hold a tick or its repaint
        back: a second counts if a tick within 1.2 s before the screenshot,
        or during it, saw it. A panel that trails the clock by more never
        counts, however long this waits. Returns the seconds shown."""
        zone = os.environ.get("TZ", "unset")

        def judge(shot):
            rows = self.read_rows(shot, "Akt", strict=False)
            if rows is None:
                return self.rows_seen(shot, "Akt")
            before, after = shot.taken
            shown = "%02d:%02d:%02d" % rows
            accepted = [time.strftime("%H:%M:%S", time.localtime(n))
                        for n in range(int(before) - 2, int(after) + 1) if n + 1 > before - 1.2]
            if shown in accepted:
                return None
            return f"the system-time LEDs show {shown}, the local time was one of {' '.join(accepted)}"

        shot = self.wait_screen(f"the system-time LEDs showing the local time (TZ={zone})", judge, seconds, name)
        rows = self.read_rows(shot, "Akt")
        print(f"   system-time LEDs show {'%02d:%02d:%02d' % rows} (TZ={zone})")
        return rows[2]

    @staticmethod
    def field(shot, panel, unit):
        gx, gy = PANELS[panel]
        return shot.crop(gx + FIELD_LEFTS[unit], gy + FIELD_TOP, FIELD_W, FIELD_H)

    def field_point(self, panel, unit):
        """The middle of a digit field, on the screen."""
        gx, gy = PANELS[panel]
        x, y = self.client_geometry()[:2]
        return x + gx + FIELD_LEFTS[unit] + 10, y + gy + FIELD_TOP + 11

    def click_led(self, panel, unit, weight, repeat=1):
        """A real left click (or a fast double-click) in the middle of an LED."""
        lx, ly = self.led_origin(panel, unit, WEIGHTS.index(weight))
        x, y = self.client_geometry()[:2]
        self.click(x + lx + 10, y + ly + 10, repeat=repeat)

    def check_minutes_show_08(self, minutes_at_00):
        """After 08 was typed into the hours field and the minutes LED of weight
        8 clicked, the minutes field shows what the hours field shows, and not
        what it showed at 00. A click into the seconds field first takes the
        text cursor out of the hours field, so that both are plain "08"."""
        self.click(*self.field_point("Prog", "Sek"))

        def judge(shot):
            hours, minutes = self.field(shot, "Prog", "Std"), self.field(shot, "Prog", "Min")
            if hours != minutes:
                return "the minutes field does not look like the hours field with 08"
            if minutes == minutes_at_00:
                return "both look as the minutes field did with 00"
            return None

        return self.field(self.wait_screen("the minutes field showing 08, as the hours field does", judge, 5,
                                           "fields"), "Prog", "Min")

    # The layout's measures: a font wider than the one the window is laid
    # out for runs into the group frame or a field's bevel.

    def measure_caption(self, shot, gx, gy, width, name):
        """How many pixels of the group frame's top line show right of the
        caption; fewer than 4, and the caption reaches the frame's corner."""
        frame = shot.pixel(gx, gy + 120)
        top = next((y for y in range(gy, gy + 20) if shot.pixel(gx, y) == frame), None)
        if top is None:
            self.fail(f'no frame line found at the top of the group "{name}" '
                      f'(screenshot {self.keep(shot, "layout.png")})')
        run = 0
        for x in range(gx + width - 2, gx - 1, -1):
            if shot.pixel(x, top) != frame:
                break
            run += 1
        return f'caption "{name}": {run} px of frame right of it', run < 4

    def measure_field(self, shot, panel, unit):
        """The columns the digits' ink spans inside the field (2 to 17, within
        a bevel of two columns each side). The digits are cut when the bevel
        differs in some row from a row above the text, or the last column
        inside it holds ink."""
        crop = self.field(shot, panel, unit)
        overdrawn, left, right = 0, 99, -1
        paper = crop.pixel(10, 3)
        for y in range(2, 21):
            overdrawn += sum(1 for bx in (0, 1, 18, 19) if crop.pixel(bx, y) != crop.pixel(bx, 3))
            for x in range(2, 18):
                if crop.pixel(x, y) != paper:
                    left, right = min(left, x), max(right, x)
        cuts = (f", bevel overdrawn in {overdrawn} pixels" if overdrawn else "") + (
            ", ink in the last column" if right == 17 else "")
        ink = "no ink" if right < 0 else f"ink in columns {left} to {right}"
        return f"digits of {unit} in panel {panel}: {ink}{cuts}", bool(cuts)

    def measure_texts(self, shot):
        """The figures of both captions and all six digit fields, printed;
        returns the names of those that do not fit."""
        figures = [self.measure_caption(shot, *PANELS["Prog"], 147, "Frei Programmierbar"),
                   self.measure_caption(shot, *PANELS["Akt"], 147, "Aktuelle Systemzeit")]
        figures += [self.measure_field(shot, p, u) for p in ("Prog", "Akt") for u in UNITS]
        for line, _ in figures:
            print(f"  {line}")
        return [line.split(":")[0] for line, cut in figures if cut]

    def check_texts_fit(self, shot):
        cuts = self.measure_texts(shot)
        if cuts:
            self.fail(f"these do not fit: {', '.join(cuts)} (screenshot {self.keep(shot, 'layout.png')})")
        print("   both captions and all six digit fields fit")


WESTON_W, WESTON_H = 1024, 768
WESTON_BG = "204060"
# Qt's title bar on Wayland: 3 pixels of frame at the sides and at the foot,
# 30 at the top; its maximise button 18 x 18, centred 40 pixels left of the
# frame's right edge and 15 below its top.
WL_LEFT, WL_TOP, WL_FRAME_W, WL_FRAME_H = 3, 30, 6, 33
WL_MAXIMISE_DX, WL_MAXIMISE_DY = 40, 15
# The bottom-right corner of the output is left out of every search: the
# pointer rests there, and so does a window that is moved out of the way.
WL_CORNER = (WESTON_W - 90, WESTON_H - 40, 90, 40)
WESTON_INI = f"""[core]
idle-time=0

[input-method]
path=

[shell]
locking=false
panel-position=none
background-color=0xff{WESTON_BG}
animation=none
close-animation=none
startup-animation=none
focus-animation=none
"""


class WaylandSession(Session):
    """weston with its X11 backend inside the session's Xvfb, and the program
    on it with Qt's native Wayland platform and Qt's own title bar. Wayland
    windows are no X windows: their places are read from the screen's pixels.
    weston shows a plain background, and every window of the program is a
    rectangle in other colours on it."""

    def start_weston(self, *options):
        """weston on the session's display, with a socket of its own; once
        its desktop shows, the pointer has entered its window and it has the
        X keyboard focus."""
        with open(self.path("weston.ini"), "w") as f:
            f.write(WESTON_INI)
        self.wayland_display = f"quindelo-{os.getpid()}-{self.name}"
        weston = self.spawn(["weston", f"--config={self.path('weston.ini')}", "--backend=x11-backend.so",
                             "--use-pixman", f"--socket={self.wayland_display}", f"--width={WESTON_W}",
                             f"--height={WESTON_H}", *options], "weston.log")
        socket = os.path.join(self.runtime, self.wayland_display)
        for _ in deadline_loop(10):
            if not weston.running():
                self.fail(f"weston did not start: {self.read('weston.log')[-2000:]}")
            if os.path.exists(socket):
                found = self.find_windows("^Weston Compositor")
                # The screen holds the X pointer too, which may rest on one
                # of the two probes; it cannot cover both.
                if found:
                    screen = self.grab_screen(0, 0, WESTON_W, WESTON_H)
                    if WESTON_BG in (screen.pixel(5, 5), screen.pixel(600, 300)):
                        self.weston_win = found[0]
                        break
        else:
            self.fail(f"weston's desktop did not appear within 10 s "
                      f"(screenshot {self.keep(self.grab_screen(), 'weston-not-ready.png')})")
        # weston follows the X pointer only after it has once entered its
        # window; keys reach it while its window has the X input focus.
        for point in ((1200, 900), (500, 400)):
            self.move_pointer(*point)
            time.sleep(0.2)
        self.rest_pointer()
        self.focus(self.weston_win)
        self.win = self.weston_win

    def rest_pointer(self):
        self.move_pointer(WESTON_W - 1, WESTON_H - 1)

    def start_wayland(self, program):
        """Starts the program natively on weston, with no X display to fall
        back to, and waits for its main window."""
        env = {k: v for k, v in self.env.items() if k != "DISPLAY"}
        env.update(QT_QPA_PLATFORM="wayland", WAYLAND_DISPLAY=self.wayland_display)
        self.app = self.spawn([program], "app.log", env=env)
        self.wl_wait_size(WIN_W + WL_FRAME_W, WIN_H + WL_FRAME_H, 20)
        self.wl_main_window()
        self.wait_painted(20)

    def wl_find(self):
        """The rectangle (x, y, w, h) around everything on the output that is
        not background, or None."""
        return self.grab_screen(0, 0, WESTON_W, WESTON_H).bounding_box(WESTON_BG, WL_CORNER)

    def wl_wait_size(self, w, h, seconds=10):
        """Waits until the windows on screen make one rectangle of this outer
        size; returns it."""
        for _ in deadline_loop(seconds, 0.2):
            found = self.wl_find()
            if found and found[2:] == (w, h):
                self.wl_found = found
                return found
            if not self.app.running():
                self.fail("the program has ended")
        self.fail(f"the windows on screen are {found}, not {w}x{h} "
                  f"(screenshot {self.keep(self.grab_screen(), 'find.png')})")

    def wl_wait_found(self, present, what, seconds=5):
        """Waits until something is on screen, or nothing is; returns it."""
        for _ in deadline_loop(seconds, 0.2):
            found = self.wl_find()
            if bool(found) == present:
                return found
        self.fail(f"{what} (screenshot {self.keep(self.grab_screen(), 'find.png')})")

    def wl_wait_still(self, what, seconds=10):
        """Waits until the rectangle on screen is the same in two readings
        0.3 s apart (a new window is drawn, and placed, over several frames);
        returns it."""
        last = None
        for _ in deadline_loop(seconds, 0.3):
            found = self.wl_find()
            if found and found == last:
                return found
            last = found
        self.fail(f"{what} is still changing on screen after {seconds} s, last at {found} "
                  f"(screenshot {self.keep(self.grab_screen(), 'still.png')})")

    def wl_main_window(self):
        """The rectangle found last is the main window: its client area is
        where the face is read."""
        x, y, w, h = self.wl_found
        self.wl_client = (x + WL_LEFT, y + WL_TOP, w - WL_FRAME_W, h - WL_FRAME_H)

    def wl_click(self, x, y):
        """A left click at this point of the output."""
        self.move_pointer(x, y)
        time.sleep(0.2)
        self.button(1, True)
        self.button(1, False)
        time.sleep(0.2)
        self.rest_pointer()

    def wl_drag(self, x, y, to_x, to_y):
        """From a title bar, this moves the window."""
        self.drag([(x, y), (x + 10, y + 10), (to_x, to_y)])
        self.rest_pointer()

    def wl_click_maximise(self, found):
        x, y, w, h = found
        self.wl_click(x + w - WL_MAXIMISE_DX, y + WL_MAXIMISE_DY)

    def wl_check_fixed_border(self, found, what):
        """Dragging the bottom-right corner of FOUND leaves it as it was."""
        x, y = found[0] + found[2] - 2, found[1] + found[3] - 2
        self.move_pointer(x, y)
        time.sleep(0.3)
        self.drag([(x, y), (x + 10, y + 10), (x + 60, y + 60)], pause=0.3)
        self.rest_pointer()
        # weston draws the pointer where it last saw it: on a busy machine it
        # can still stand beside the window in the first screenshot, and would
        # count as part of it. A window that was resized stays resized.
        for _ in deadline_loop(3, 0.3):
            now = self.wl_find()
            if now == found:
                return
        self.fail(f"dragging the corner of {what} made {now} of {found} "
                  f"(screenshot {self.keep(self.grab_screen(), 'dragged.png')})")

    def wl_check_running(self, after):
        time.sleep(0.5)
        if not self.app.running():
            self.fail(f"the program ended with exit code {self.wait_exit(0)} {after}")


WINE_DESKTOP_W, WINE_DESKTOP_H = 1280, 1000
WINE_REGISTRY = f"""Windows Registry Editor Version 5.00

[HKEY_CURRENT_USER\\Software\\Wine\\Explorer]
"Desktop"="Default"

[HKEY_CURRENT_USER\\Software\\Wine\\Explorer\\Desktops]
"Default"="{WINE_DESKTOP_W}x{WINE_DESKTOP_H}"

[HKEY_CURRENT_USER\\Software\\Wine\\Fonts\\Replacements]
"Arial"="Liberation Sans"
"""
WINE_ENV = {
    "WINEDEBUG": "-all",
    # No Mono or Gecko installer, no debugger box; and no menu entries or
    # file associations written into the host's desktop by the installer.
    "WINEDLLOVERRIDES": "mscoree,mshtml=;winedbg.exe=d;winemenubuilder.exe=d",
    "WINEARCH": "win64",
}


def wine_template(prefix):
    """Makes a Wine prefix at PREFIX, unless one is there: Wine's virtual
    desktop (so that windows get Windows' own title bar, system menu and
    buttons), Wine's fonts and an Arial."""
    if os.path.exists(os.path.join(prefix, "quindelo-template")):
        return
    shutil.rmtree(prefix, ignore_errors=True)
    os.makedirs(prefix)
    env = dict(os.environ, WINEPREFIX=prefix, **WINE_ENV)
    with open(prefix + ".log", "wb") as log:
        def run(*argv):
            if subprocess.run(argv, env=env, stdin=subprocess.DEVNULL, stdout=log, stderr=subprocess.STDOUT).returncode:
                raise Failure(f"{argv[0]} {argv[1]} failed; see {prefix}.log")

        run("wineboot", "-i")
        # Debian's Wine does not find its own fonts (Tahoma's stand-in, the
        # system and symbol fonts) unless they are in the prefix.
        for font in glob.glob("/usr/share/wine/fonts/*"):
            shutil.copy(font, os.path.join(prefix, "drive_c/windows/Fonts"))
        with open(os.path.join(prefix, "quindelo.reg"), "w") as f:
            f.write(WINE_REGISTRY)
        run("wine", "regedit", "/S", os.path.join(prefix, "quindelo.reg"))
        # A fresh prefix is Windows 7, which the program is not made for.
        run("wine", "winecfg", "/v", "win10")
        run("wineserver", "-w")
    open(os.path.join(prefix, "quindelo-template"), "w").close()


class WineSession(Session):
    """The Windows program under Wine in the session's Xvfb, in a prefix of
    the session's own copied from $QUINDELO_WINE_TEMPLATE (made there if
    missing). In the virtual desktop every Windows top-level window is an X
    window of its own, its frame drawn by Wine inside it. The prefix is
    Windows 10, the oldest Windows the program is made for; with
    QUINDELO_WINE_WINDOWS=11 it is Windows 11. $QUINDELO_WINE_PROBE names the
    tests' probe, windowsprobe.exe (by default the one build-windows.sh leaves)."""

    PROBE = os.environ.get("QUINDELO_WINE_PROBE") or os.path.join(
        os.path.dirname(os.path.abspath(__file__)), "..", "..",
        "build/windows/clock-tests/tests/windows/probe/windowsprobe.exe")

    def setup(self):
        self.start_xvfb()
        template = os.environ.get("QUINDELO_WINE_TEMPLATE") or self.path("template")
        wine_template(template)
        self.prefix = self.path("prefix")
        shutil.copytree(template, self.prefix, symlinks=True)
        self.env.update(WINE_ENV, WINEPREFIX=self.prefix)
        self.frame_side = self.frame_top = None
        # One server for the whole session: a program started while the
        # server of the one before is still shutting down can hang silently.
        # It stays in the background: its output goes to a file, not to a
        # pipe that would never end.
        if self.run(["wineserver", "-p"], log="wineserver.log").returncode:
            self.fail("wineserver did not start")
        self.cleanups.append(lambda: self.run(["wineserver", "-k"]))
        self.set_windows(os.environ.get("QUINDELO_WINE_WINDOWS", "10"))

    def set_windows(self, windows):
        """Makes the prefix that Windows (10 or 11) and checks that a program
        made for Windows 10 and 11 is told so. Wine 8's winecfg knows no
        Windows 11; Windows 11 is Windows 10 with build 22000."""
        if windows not in ("10", "11"):
            self.fail(f"no such Windows for the tests: {windows}")
        if windows == "11":
            for value in ("CurrentBuild", "CurrentBuildNumber"):
                if self.run(["wine", "reg", "add", "HKLM\\Software\\Microsoft\\Windows NT\\CurrentVersion",
                             "/v", value, "/d", "22000", "/f"]).returncode:
                    self.fail(f"could not set {value} in the registry")
        version = self.probe("version")
        print(f"   Windows {version} (GetVersionEx)")
        if not re.fullmatch(r"10\.0\.1\d{4}" if windows == "10" else r"10\.0\.22000", version):
            self.fail(f"GetVersionEx says {version}, not Windows {windows}")

    def probe(self, *argv):
        """What the tests' probe answers, as a Windows program with the
        program's manifest asks Windows."""
        if not os.path.isfile(self.PROBE):
            self.fail(f"no probe at {self.PROBE}")
        return self.run(["wine", self.PROBE, *argv], log="probe.log").stdout.decode(errors="replace").replace(
            "\r", "").strip()

    def run(self, argv, seconds=None, log="run.log"):
        """Runs a command in the prefix to its end; its output in the
        result's stdout (bytes), and in the session folder's LOG. A file, not
        a pipe: Wine's services, started by the first command, outlive it
        and would hold a pipe open for ever."""
        with open(self.path(log), "w+b") as out:
            run = subprocess.run(argv, env=self.env, stdin=subprocess.DEVNULL, stdout=out,
                                 stderr=subprocess.STDOUT, timeout=seconds)
            out.seek(0)
            run.stdout = out.read()
        return run

    def start(self, argv, seconds=60, log="app.log", env=None, painted=True):
        """Starts a command with wine (its exit code is wine's) and waits for
        the main window and, unless PAINTED is off (a minimised window shows
        no face), for its face."""
        self.app = self.spawn(["wine", *argv], log, env=env)
        self.win = self.wait_window(TITLE_RE, seconds, "the main window")
        self.geo = self.client_geometry()
        if painted:
            self.wait_painted(seconds)
        return self.win

    def wait_window(self, title_re, seconds=30, what=None):
        return super().wait_window(title_re, seconds, what)

    def outer_geometry(self, window):
        """The window with its frame, as Wine places it in the desktop."""
        return self.geometry(window)

    def client_geometry(self):
        """The main window's client area: its X window is the whole Windows
        window. The frame's widths, taken when the window first shows at its
        own size, are the same when it is maximised (Windows then moves the
        side borders off the screen)."""
        x, y, w, h = self.geometry(self.win)
        if self.frame_side is None:
            self.frame_side = (w - WIN_W) // 2
            self.frame_top = h - WIN_H - self.frame_side
        return x + self.frame_side, y + self.frame_top, w - 2 * self.frame_side, h - self.frame_top - self.frame_side

    def activate(self, window=None):
        """A click on the window's title bar (the main window's by default)
        makes it Windows' active window, which gets the keys."""
        x, y, w, h = self.outer_geometry(window or self.win)
        self.click(x + 40, y + self.frame_top // 2 + 1)
        time.sleep(0.3)

    def keys_to(self, window, *keys):
        self.activate(window)
        self.keys(*keys)

    def quit_alt_s(self, seconds=10):
        self.activate()
        self.keys("alt+s")
        self.check_exit(seconds, "after Alt+S")


def main():
    """Runs the test file's cases with the program named on the command line
    in PROGRAM (the driver's module attribute)."""
    global PROGRAM
    if len(sys.argv) < 2:
        sys.exit(f"usage: {sys.argv[0]} PROGRAM")
    PROGRAM = sys.argv[1]
    # Ended from outside (a time limit), a test still ends what it started.
    signal.signal(signal.SIGTERM, lambda *_: sys.exit("ended by SIGTERM"))
    unittest.main(argv=sys.argv[:1], verbosity=2)


PROGRAM = None
