"""Drives Quindelo's web page in a browser, as a person would.

A session serves the page's folder from 127.0.0.1 on a port of its own, with
the strict Content-Security-Policy a careful host sends, starts a fresh
browser (a profile folder of its own) and opens the page. Keys and the mouse
go in as the browser's own input events; pixels come from screenshots; the
console and every request the page makes are recorded. On a failure the
session keeps a screenshot of the page in its folder and says where;
WEB_KEEP=1 keeps it always.

Page here holds what the tests do with the page in any engine; each
engine's module gives it a Session with the same few primitives (launch,
navigate, evaluate, screenshot, click, drag, key, console): chromium.py
drives headless Chromium over the DevTools protocol, firefox.py Firefox over
WebDriver BiDi and webkit.py WebKitGTK over WebDriver; engines.py names
them. A session is a context manager: entering it starts the server, the
browser and whatever else it needs, each with its end on one ExitStack, so
that a start that fails half-way ends what it had started. The window's
layout comes from tests/e2e/screen.py.
"""

import contextlib
import functools
import http.server
import io
import os
import re
import shutil
import subprocess
import sys
import tempfile
import threading
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "e2e"))
import screen  # noqa: E402
from screen import (  # noqa: E402,F401 (the tests take these from here)
    BUTTON_H,
    BUTTON_TOP,
    BUTTON_W,
    BUTTONS,
    FIELD_LEFTS,
    FIELD_TOP,
    LED_LEFTS,
    LED_TOPS,
    LIT,
    DARK,
    PANELS,
    TITLE,
    WEIGHTS,
    WIN_H,
    WIN_W,
    Failure,
    Image,
    decode_png,
)

VIEW_W, VIEW_H = 1280, 900
POLL = 0.05

# What a strict host sends: no inline script or handler, no eval but
# WebAssembly's, styles inline (Qt sets them on its elements).
CSP = ("default-src 'self'; script-src 'self' 'wasm-unsafe-eval'; "
       "style-src 'self' 'unsafe-inline'; img-src 'self'")


# Whether the page's service worker, where the engine has them, is active:
# true at once without, false after a moment while it is not.
WORKER_READY = ("!navigator.serviceWorker || Promise.race(["
                "navigator.serviceWorker.ready.then(() => true),"
                " new Promise((done) => setTimeout(done, 200, false))])")


def deadline_loop(seconds, interval=POLL):
    """Yields until SECONDS have passed, at least once, pausing between."""
    return screen.deadline_loop(seconds, interval)


def wait_or_kill(process, seconds=20):
    """Waits SECONDS for a browser's process to end, then kills it."""
    try:
        process.wait(timeout=seconds)
    except subprocess.TimeoutExpired:
        process.kill()
        process.wait()


class PageServer:
    """The page's folder over HTTP on 127.0.0.1, every request noted."""

    def __init__(self, folder, base=http.server.SimpleHTTPRequestHandler):
        self.requests = []
        # Paths answered with 404, as by a server that lacks the file.
        self.missing = set()
        # Files of a driver's own beside the page's, and the one of them that
        # index.html runs before its own scripts (when the browser opens it:
        # the page's service worker keeps the page as the host has it).
        self.extra = {}
        self.first_script = None
        server = self

        class Handler(base):
            def send_head(self):
                path = self.path.split("?")[0]
                if path in server.missing:
                    self.send_error(404)
                    return None
                body = server.extra.get(path)
                if (body is None and server.first_script and path in ("/", "/index.html")
                        and self.headers.get("Sec-Fetch-Mode", "navigate") == "navigate"):
                    with open(os.path.join(folder, "index.html"), "rb") as page:
                        body = page.read().replace(
                            b"<script ", f'<script src="{server.first_script}"></script>\n<script '
                            .encode(), 1)
                if body is None:
                    return super().send_head()
                self.send_response(200)
                self.send_header("Content-Type", "text/html" if path.endswith(("/", ".html"))
                                 else "text/javascript")
                self.send_header("Content-Length", str(len(body)))
                self.end_headers()
                return io.BytesIO(body)

            def end_headers(self):
                # A handler may set its own policy, or None for none.
                policy = getattr(self, "content_security_policy", CSP)
                if policy:
                    self.send_header("Content-Security-Policy", policy)
                super().end_headers()

            def log_message(self, format, *args):
                server.requests.append((time.monotonic(), self.path))

        self._server = http.server.ThreadingHTTPServer(
            ("127.0.0.1", 0), functools.partial(Handler, directory=folder)
        )
        self.port = self._server.server_address[1]
        self.url = f"http://127.0.0.1:{self.port}/"
        self._thread = threading.Thread(target=self._server.serve_forever, daemon=True)
        self._thread.start()

    def close(self):
        self._server.shutdown()
        self._server.server_close()


def descendants(pid):
    """The processes below PID, from /proc."""
    children = []
    for entry in os.listdir("/proc"):
        if not entry.isdigit():
            continue
        try:
            with open(f"/proc/{entry}/stat") as stat:
                fields = stat.read().rsplit(")", 1)[1].split()
        except OSError:
            continue
        # A zombie is already ended, only not yet reaped.
        if int(fields[1]) == pid and fields[0] != "Z":
            children.append(int(entry))
    return children + [d for child in children for d in descendants(child)]


def page_file(folder, name):
    """The name of a built page's file NAME ("quindelo.wasm"), which
    scripts/build-web.sh puts the start of its contents' hash in."""
    stem, extension = name.rsplit(".", 1)
    found = [f for f in os.listdir(folder)
             if re.fullmatch(rf"{re.escape(stem)}(\.[0-9a-f]{{16}})?\.{extension}", f)]
    if len(found) != 1:
        raise Failure(f"{folder} holds {found or 'no'} {name}")
    return found[0]


def engine_version(command):
    try:
        return subprocess.run(command, capture_output=True, text=True, timeout=60).stdout.strip()
    except (OSError, subprocess.TimeoutExpired) as error:
        return f"{command[0]}: {error}"


class Page:
    """What the tests do with the page, in any engine. An engine's Session
    gives launch(stack), which starts its browser with each end pushed on
    STACK and sets pid (the browser's first process), and navigate,
    evaluate, screenshot, click, drag, key and console."""

    engine = None
    # What the engine's driver cannot do, and why: a test that needs one of
    # these is skipped before it starts (page_test.py).
    MISSING = {}

    def __init__(self, page_folder, name, scale=1.0, timezone=None, handler=None, languages=None):
        """HANDLER, a kind of http.server.SimpleHTTPRequestHandler, serves
        the page's files (as a host that sends them compressed, say);
        LANGUAGES, the browser's languages (navigator.languages), first the
        one it prefers, as its user would set them."""
        self.page_folder = page_folder
        self.name = name
        self.scale = scale
        self.timezone = timezone
        self.languages = languages
        self.handler = handler or http.server.SimpleHTTPRequestHandler
        # Set by the test before the end: a failed test keeps its evidence.
        self.failed = False
        self.navigated_at = None
        self.loaded_at = None
        self.reload_expected = False

    def __enter__(self):
        with contextlib.ExitStack() as stack:
            self.folder = tempfile.mkdtemp(prefix=f"quindelo-web-{self.engine}-{self.name}-")
            stack.push(self._remove_folder)
            self.server = PageServer(self.page_folder, self.handler)
            stack.callback(self.server.close)
            self.launch(stack)
            # The first thing done at the end, while the browser still runs.
            stack.callback(self._keep_evidence)
            self._stack = stack.pop_all()
        return self

    def __exit__(self, kind, value, trace):
        self.close(self.failed or kind is not None)
        return False

    def launch(self, stack):
        raise NotImplementedError

    def viewport(self):
        """The page's width and height in CSS pixels."""
        return self.evaluate("[innerWidth, innerHeight]")

    # --- the page ---------------------------------------------------------

    def open(self, timeout=120):
        """Navigates to the page and waits until Qt has shown the main window
        and given it the keyboard (input before that may be lost: WebKitGTK
        dropped a click made at once)."""
        self.navigated_at = time.monotonic()
        self.navigate(self.server.url)
        self.wait_for(lambda: self.main_window() is not None, timeout, "the main window")
        # The window is on the page before Qt has drawn into it.
        self.wait_screen("the window's face drawn", lambda shot: screen.face_problem(shot, self.scale), timeout)
        self.wait_for(lambda: self.evaluate(
            "(() => { const host = document.getElementById('qt-shadow-container');"
            " const active = host && host.shadowRoot.activeElement;"
            " return !!active && active.classList.contains('qt-window-content'); })()"),
            timeout, "the main window to have the keyboard")
        # Then the page's service worker keeps its files (web/sw.js): until
        # it has, what it fetches is still the page's loading.
        self.wait_for(lambda: self.evaluate(WORKER_READY), timeout,
                      "the page's files kept by its service worker")
        self.loaded_at = time.monotonic()

    def wait_for(self, condition, timeout, what):
        for _ in deadline_loop(timeout):
            value = condition()
            if value:
                return value
        raise Failure(f"waited {timeout} s for {what}")

    def windows(self):
        """Qt's windows on the page, top-most last: title, client rectangle
        (CSS pixels, x, y, width, height) and outer rectangle."""
        return self.evaluate(
            """(() => {
              const host = document.getElementById('qt-shadow-container');
              const root = host && host.shadowRoot;
              if (!root) return [];
              return [...root.querySelectorAll('.qt-window')]
                .filter(w => w.getBoundingClientRect().width > 0
                             && getComputedStyle(w).visibility !== 'hidden')
                .map(w => {
                  const outer = w.getBoundingClientRect();
                  const inner = w.querySelector('.qt-window-contents') || w;
                  const client = inner.getBoundingClientRect();
                  const name = w.querySelector('.window-name');
                  return {title: name ? name.textContent : '',
                          z: Number(getComputedStyle(w).zIndex) || 0,
                          client: [client.x, client.y, client.width, client.height],
                          outer: [outer.x, outer.y, outer.width, outer.height]};
                }).sort((a, b) => a.z - b.z);
            })()"""
        )

    def main_window(self):
        for window in self.windows():
            if window["title"] == TITLE:
                return window
        return None

    def window_titled(self, title):
        for window in self.windows():
            if window["title"] == title:
                return window
        return None

    def wait_for_window(self, title, timeout=30):
        return self.wait_for(lambda: self.window_titled(title), timeout, f'a window "{title}"')

    def wait_until_gone(self, title, timeout=30):
        self.wait_for(lambda: self.window_titled(title) is None, timeout, f'"{title}" to close')

    def message_text(self):
        """The page's own message line, where it shows one (and the page
        has been read that far)."""
        return self.evaluate(
            "(() => { const m = document.getElementById('message');"
            " const t = document.getElementById('message-text');"
            " return !m || !t || m.hidden ? null : t.textContent; })()"
        )

    # --- pixels -----------------------------------------------------------

    def wait_screen(self, what, judge, timeout=15):
        """Screenshots of the main window's client area until JUDGE finds in
        one what WHAT names (JUDGE returns None, or else what it sees
        instead); returns that one."""

        def take():
            x, y = self.client_origin()
            return self.screenshot((x, y, WIN_W, WIN_H))

        return screen.wait_for_picture(take, judge, timeout, what,
                                       lambda shot: self.keep(shot, "wait"), POLL)

    def keep(self, image, label):
        path = os.path.join(self.folder, f"{label}.png")
        image.save_png(path)
        return path

    def client_origin(self):
        window = self.main_window()
        if window is None:
            raise Failure("the main window is not on the page")
        return window["client"][0], window["client"][1]

    def led_centre(self, unit, weight, panel):
        x0, y0 = self.client_origin()
        gx, gy = PANELS[panel]
        return (x0 + gx + LED_LEFTS[WEIGHTS.index(weight)] + 10, y0 + gy + LED_TOPS[unit] + 10)

    def led_row(self, unit, panel, timeout=10):
        """The weights of the lit LEDs of a row, from the first screenshot in
        which every LED of the row is drawn lit or dark (a window just
        uncovered may not be drawn again yet)."""
        width = LED_LEFTS[-1] + 20 - LED_LEFTS[0]

        def take():
            x0, y0 = self.client_origin()
            gx, gy = PANELS[panel]
            return self.screenshot((x0 + gx + LED_LEFTS[0], y0 + gy + LED_TOPS[unit], width, 20))

        def centres(image):
            ratio = image.width / width
            return [(weight, image.pixel(int((led_left - LED_LEFTS[0] + 10) * ratio), int(10 * ratio)))
                    for weight, led_left in zip(WEIGHTS, LED_LEFTS)]

        def judge(image):
            for weight, colour in centres(image):
                if colour not in (LIT, DARK):
                    return f"LED {unit} {weight} in {panel} shows {colour}"
            return None

        image = screen.wait_for_picture(take, judge, timeout, f"the {unit} LEDs of {panel} drawn",
                                        lambda shot: self.keep(shot, f"row-{unit}-{panel}"), POLL)
        return [weight for weight, colour in centres(image) if colour == LIT]

    def wait_for_row(self, unit, panel, weights, timeout=15):
        seen = []

        def matches():
            seen.append(self.led_row(unit, panel, timeout))
            return seen[-1] == list(weights)

        try:
            self.wait_for(matches, timeout, f"{unit} LEDs of {panel} {list(weights)}")
        except Failure as failure:
            raise Failure(f"{failure}; last seen {seen[-1] if seen else None}") from None

    # --- input ------------------------------------------------------------

    def move_window_aside(self, title):
        """Drags a window by its title bar to the bottom of the page, off the
        main window."""
        window = self.wait_for_window(title)
        x, y, w, _ = window["outer"]
        grip = (x + w / 2, y + (window["client"][1] - y) / 2)
        main = self.main_window()["outer"]
        target = (grip[0], grip[1] + (main[1] + main[3] + 10 - y))
        self.drag(grip, target)
        self.wait_for(lambda: (self.window_titled(title) or {"outer": [0, 0]})["outer"][1]
                      >= main[1] + main[3], 10, f'"{title}" moved off the main window')

    def click_in_window(self, x, y):
        """A click at x, y of the main window's client area."""
        x0, y0 = self.client_origin()
        self.click(x0 + x, y0 + y)

    def click_button(self, name):
        self.click_in_window(BUTTONS[name] + BUTTON_W // 2, BUTTON_TOP + BUTTON_H // 2)

    def type(self, text):
        for character in text:
            self.key(character)

    # --- what the page said -----------------------------------------------

    def errors(self):
        return [m for m in self.console() if m[0] in ("error", "exception", "assert")]

    def requests_after(self, stamp):
        """The paths the browser asked the server for after a moment, but
        the page's icon, which the browser fetches when it likes."""
        return [path for when, path in self.server.requests
                if when > stamp and path != "/quindelo.png"]

    # --- the end ----------------------------------------------------------

    def keep_screenshot(self, label="failure"):
        path = os.path.join(self.folder, f"{label}.png")
        try:
            with open(path, "wb") as out:
                out.write(self.screenshot().png())
        except Failure:
            return None
        return path

    def expect_reload(self):
        """The page is about to load anew (its restart button): a script
        that the reload cuts off may be asked again. Without this a reload
        is a fault, and a script it cuts off fails."""
        self.reload_expected = True

    def _keep_evidence(self):
        if not self.failed:
            return
        shot = self.keep_screenshot()
        with open(os.path.join(self.folder, "console.txt"), "w") as out:
            try:
                for level, text in self.console():
                    out.write(f"{level}: {text}\n")
            except Failure as failure:
                out.write(f"(no console: {failure})\n")
        print(f"\n[{self.name}] kept {self.folder} (screenshot {shot}, console.txt)")

    def _remove_folder(self, kind, value, trace):
        if kind is not None:
            print(f"\n[{self.name}] the start failed; kept {self.folder}")
        elif not self.failed and not os.environ.get("WEB_KEEP"):
            shutil.rmtree(self.folder, ignore_errors=True)

    def close(self, failed):
        """Ends the session: what a failure keeps first, then the browser
        and everything else it started, the last started first."""
        self.failed = failed
        self._stack.close()
