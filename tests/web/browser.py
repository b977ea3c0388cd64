"""Drives Quindelo's web page in a browser, as a person would.

A session serves the page's folder from 127.0.0.1 on a port of its own, with
the strict Content-Security-Policy a careful host sends, starts a fresh
browser (a profile folder of its own) and opens the page. Keys and the mouse
go in as the browser's own input events; pixels come from screenshots; the
console and every request the page makes are recorded. On a failure the
session keeps a screenshot of the page in its folder and says where;
WEB_KEEP=1 keeps it always.

Page holds what the tests do with the page in any engine; each engine's
module gives it a Session with the same few primitives (navigate, evaluate,
screenshot, click, drag, key, console, quit). This module's Session is
headless Chromium over the DevTools protocol; firefox.py drives Firefox over
WebDriver BiDi and webkit.py WebKitGTK over WebDriver.
"""

import base64
import fcntl
import functools
import http.server
import io
import json
import os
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

# What a key is to the browser: its key value, its code, its Windows key
# code, and the text it types.
KEYS = {
    "Tab": ("Tab", "Tab", 9, ""),
    "Enter": ("Enter", "Enter", 13, "\r"),
    "Space": (" ", "Space", 32, " "),
    "Escape": ("Escape", "Escape", 27, ""),
    "Backspace": ("Backspace", "Backspace", 8, ""),
    "Alt": ("Alt", "AltLeft", 18, ""),
    "Shift": ("Shift", "ShiftLeft", 16, ""),
    "Control": ("Control", "ControlLeft", 17, ""),
}
MODIFIER_BITS = {"Alt": 1, "Control": 2, "Shift": 8}

# What a strict host sends: no inline script or handler, no eval but
# WebAssembly's, styles inline (Qt sets them on its elements).
CSP = ("default-src 'self'; script-src 'self' 'wasm-unsafe-eval'; "
       "style-src 'self' 'unsafe-inline'; img-src 'self'")


def deadline_loop(seconds, interval=POLL):
    """Yields until SECONDS have passed, at least once, pausing between."""
    return screen.deadline_loop(seconds, interval)


class PageServer:
    """The page's folder over HTTP on 127.0.0.1, every request noted."""

    def __init__(self, folder, base=http.server.SimpleHTTPRequestHandler):
        self.requests = []
        # Paths answered with 404, as by a server that lacks the file.
        self.missing = set()
        # Files of a driver's own beside the page's, and the one of them that
        # index.html runs before its own scripts.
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
                if body is None and server.first_script and path in ("/", "/index.html"):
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
                self.send_header("Content-Security-Policy", CSP)
                super().end_headers()

            def log_message(self, format, *args):
                server.requests.append((time.monotonic(), self.path))

        self._server = http.server.ThreadingHTTPServer(
            ("127.0.0.1", 0), functools.partial(Handler, directory=folder)
        )
        self.url = f"http://127.0.0.1:{self._server.server_address[1]}/"
        self._thread = threading.Thread(target=self._server.serve_forever, daemon=True)
        self._thread.start()

    def close(self):
        self._server.shutdown()
        self._server.server_close()


class Chromium:
    """A headless Chromium with the DevTools protocol on a pipe."""

    def __init__(self, folder):
        binary = shutil.which("chromium")
        if binary is None:
            raise Failure("chromium is not installed")
        to_browser_r, self._to_browser = os.pipe()
        self._from_browser, from_browser_w = os.pipe()
        # Chromium reads the protocol from fd 3 and writes it to fd 4; the
        # ends are moved out of the way first so the redirections cannot
        # overwrite one another.
        high_r = fcntl.fcntl(to_browser_r, fcntl.F_DUPFD, 5)
        high_w = fcntl.fcntl(from_browser_w, fcntl.F_DUPFD, 5)
        os.close(to_browser_r)
        os.close(from_browser_w)
        flags = [
            "--headless",
            "--disable-gpu",
            "--no-first-run",
            "--disable-background-networking",
            "--disable-component-update",
            "--disable-sync",
            f"--user-data-dir={folder}/profile",
            "--remote-debugging-pipe",
            f"--window-size={VIEW_W},{VIEW_H}",
        ]
        # The sandbox refuses to run as root.
        if os.geteuid() == 0:
            flags.append("--no-sandbox")
        self._log = open(os.path.join(folder, "chromium.log"), "wb")
        self.process = subprocess.Popen(
            ["bash", "-c", f'exec "$0" "$@" 3<&{high_r} 4>&{high_w}', binary, *flags, "about:blank"],
            pass_fds=(high_r, high_w),
            stdin=subprocess.DEVNULL,
            stdout=self._log,
            stderr=subprocess.STDOUT,
        )
        os.close(high_r)
        os.close(high_w)
        self._next_id = 0
        self._replies = {}
        self.events = []
        self._cond = threading.Condition()
        self._reader = threading.Thread(target=self._read, daemon=True)
        self._reader.start()

    def _read(self):
        buffer = b""
        while True:
            chunk = os.read(self._from_browser, 65536)
            if not chunk:
                break
            buffer += chunk
            *messages, buffer = buffer.split(b"\0")
            with self._cond:
                for raw in messages:
                    message = json.loads(raw)
                    if "id" in message:
                        self._replies[message["id"]] = message
                    else:
                        self.events.append((time.monotonic(), message))
                self._cond.notify_all()
        with self._cond:
            self._closed = True
            self._cond.notify_all()

    def send(self, method, params=None, session=None, timeout=60):
        with self._cond:
            self._next_id += 1
            ident = self._next_id
        message = {"id": ident, "method": method, "params": params or {}}
        if session is not None:
            message["sessionId"] = session
        os.write(self._to_browser, json.dumps(message).encode() + b"\0")
        end = time.monotonic() + timeout
        with self._cond:
            while ident not in self._replies:
                left = end - time.monotonic()
                if left <= 0 or getattr(self, "_closed", False):
                    raise Failure(f"no answer to {method} within {timeout} s")
                self._cond.wait(left)
            reply = self._replies.pop(ident)
        if "error" in reply:
            raise Failure(f"{method}: {reply['error']}")
        return reply["result"]

    def close(self):
        try:
            self.send("Browser.close", timeout=10)
        except Failure:
            pass
        try:
            self.process.wait(timeout=20)
        except subprocess.TimeoutExpired:
            self.process.kill()
            self.process.wait()
        os.close(self._to_browser)
        self._reader.join(timeout=5)
        os.close(self._from_browser)
        self._log.close()


def engine_version(command):
    try:
        return subprocess.run(command, capture_output=True, text=True, timeout=60).stdout.strip()
    except (OSError, subprocess.TimeoutExpired) as error:
        return f"{command[0]}: {error}"


class Page:
    """What the tests do with the page, in any engine. An engine's Session
    calls start(), sets pid (the browser's first process), and gives
    navigate, evaluate, screenshot, click, drag, key, console and quit."""

    engine = None

    def start(self, page_folder, name, scale, handler=None):
        """HANDLER, a kind of http.server.SimpleHTTPRequestHandler, serves
        the page's files (as a host that sends them compressed, say)."""
        self.name = name
        self.scale = scale
        self.folder = tempfile.mkdtemp(prefix=f"quindelo-web-{self.engine}-{name}-")
        self.server = PageServer(page_folder, handler or http.server.SimpleHTTPRequestHandler)
        self.navigated_at = None
        self.loaded_at = None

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

    def close(self, failed):
        if failed:
            shot = self.keep_screenshot()
            with open(os.path.join(self.folder, "console.txt"), "w") as out:
                for level, text in self.console():
                    out.write(f"{level}: {text}\n")
            print(f"\n[{self.name}] kept {self.folder} (screenshot {shot}, console.txt)")
        self.quit()
        self.server.close()
        if not failed and not os.environ.get("WEB_KEEP"):
            shutil.rmtree(self.folder, ignore_errors=True)


class Session(Page):
    """One page in one fresh headless Chromium: open(), drive it, close()."""

    engine = "chromium"

    def __init__(self, page_folder, name, scale=1.0, timezone=None, handler=None):
        self.start(page_folder, name, scale, handler)
        self.browser = Chromium(self.folder)
        self.pid = self.browser.process.pid
        target = self.browser.send("Target.createTarget", {"url": "about:blank"})
        self.target = target["targetId"]
        self.page = self.browser.send(
            "Target.attachToTarget", {"targetId": self.target, "flatten": True}
        )["sessionId"]
        for domain in ("Page", "Runtime", "Log", "Network", "Accessibility"):
            self.call(f"{domain}.enable")
        self.call(
            "Emulation.setDeviceMetricsOverride",
            {"width": VIEW_W, "height": VIEW_H, "deviceScaleFactor": scale, "mobile": False},
        )
        if timezone:
            self.call("Emulation.setTimezoneOverride", {"timezoneId": timezone})

    @staticmethod
    def describe():
        """The engine and its version, as its binary gives them."""
        return engine_version(["chromium", "--version"])

    def call(self, method, params=None, timeout=60):
        return self.browser.send(method, params, session=self.page, timeout=timeout)

    def evaluate(self, expression, gesture=False):
        """The value of a JavaScript expression in the page."""
        result = self.call(
            "Runtime.evaluate",
            {"expression": expression, "returnByValue": True, "awaitPromise": True, "userGesture": gesture},
        )
        if "exceptionDetails" in result:
            raise Failure(f"{expression}: {result['exceptionDetails']}")
        return result["result"].get("value")

    def navigate(self, url):
        self.call("Page.navigate", {"url": url})

    def run_before_the_page(self, source):
        """Runs a script in every document before the page's own."""
        self.call("Page.addScriptToEvaluateOnNewDocument", {"source": source})

    def accessibility_tree(self):
        """What a screen reader reads: the accessibility tree's nodes that are
        not ignored, as dictionaries of role, name, value and the node's
        properties (checked, readonly, keyshortcuts, ...), all as text."""
        nodes = []
        for node in self.call("Accessibility.getFullAXTree")["nodes"]:
            if node.get("ignored"):
                continue
            entry = {"role": node.get("role", {}).get("value", ""),
                     "name": node.get("name", {}).get("value", ""),
                     "value": str(node.get("value", {}).get("value", ""))}
            for prop in node.get("properties", []):
                value = prop.get("value", {}).get("value", "")
                entry[prop["name"]] = str(value).lower() if isinstance(value, bool) else str(value)
            nodes.append(entry)
        return nodes

    def emulate_touch(self):
        """Makes the page a tablet's: a touch screen, a mobile viewport."""
        self.call("Emulation.setTouchEmulationEnabled", {"enabled": True, "maxTouchPoints": 5})
        self.call("Emulation.setDeviceMetricsOverride",
                  {"width": 820, "height": 1180, "deviceScaleFactor": 1, "mobile": True})

    def tap(self, x, y):
        self.call("Input.dispatchTouchEvent", {"type": "touchStart", "touchPoints": [{"x": x, "y": y}]})
        self.call("Input.dispatchTouchEvent", {"type": "touchEnd", "touchPoints": []})

    def insert_text(self, text):
        """Text as an on-screen keyboard or an input method inserts it."""
        self.call("Input.insertText", {"text": text})

    def allow_clipboard(self):
        """Lets the page read and write the clipboard without asking."""
        self.browser.send("Browser.grantPermissions", {
            "origin": self.server.url.rstrip("/"),
            "permissions": ["clipboardReadWrite", "clipboardSanitizedWrite"]})

    def screenshot(self, clip=None):
        """The page, or a rectangle of it in CSS pixels, in device pixels."""
        params = {"format": "png"}
        if clip is not None:
            x, y, w, h = clip
            params["clip"] = {"x": x, "y": y, "width": w, "height": h, "scale": 1}
        data = base64.b64decode(self.call("Page.captureScreenshot", params)["data"])
        return decode_png(data)

    def mouse(self, kind, x, y, buttons=0, clicks=0):
        self.call(
            "Input.dispatchMouseEvent",
            {"type": kind, "x": x, "y": y, "button": "left" if kind != "mouseMoved" else "none",
             "buttons": buttons, "clickCount": clicks},
        )

    def click(self, x, y):
        self.mouse("mouseMoved", x, y)
        self.mouse("mousePressed", x, y, buttons=1, clicks=1)
        self.mouse("mouseReleased", x, y, buttons=0, clicks=1)

    def drag(self, start, end, steps=8):
        """Presses at start, moves to end in steps, and releases there."""
        self.mouse("mouseMoved", *start)
        self.mouse("mousePressed", *start, buttons=1, clicks=1)
        for i in range(1, steps + 1):
            point = [a + (b - a) * i / steps for a, b in zip(start, end)]
            self.call("Input.dispatchMouseEvent",
                      {"type": "mouseMoved", "x": point[0], "y": point[1], "button": "left",
                       "buttons": 1})
        self.mouse("mouseReleased", *end, buttons=0, clicks=1)

    def _key_event(self, kind, key, code, vk, text, modifiers):
        params = {"type": kind, "key": key, "code": code, "windowsVirtualKeyCode": vk,
                  "nativeVirtualKeyCode": vk, "modifiers": modifiers}
        if text:
            params["text"] = text
            params["unmodifiedText"] = text
        self.call("Input.dispatchKeyEvent", params)

    def key(self, name, modifiers=()):
        """Presses and releases a key, with modifier keys held around it:
        key("Tab"), key("i", ["Alt"]), typed characters as their own keys."""
        if name in KEYS:
            key, code, vk, text = KEYS[name]
        elif len(name) == 1:
            key, text = name, name
            if name.isdigit():
                code, vk = f"Digit{name}", ord(name)
            elif name.isalpha():
                code, vk = f"Key{name.upper()}", ord(name.upper())
            else:
                code, vk = "", 0
        else:
            raise Failure(f"no key {name}")
        held = 0
        for modifier in modifiers:
            held |= MODIFIER_BITS[modifier]
            m_key, m_code, m_vk, _ = KEYS[modifier]
            self._key_event("rawKeyDown", m_key, m_code, m_vk, "", held)
        if held & (MODIFIER_BITS["Alt"] | MODIFIER_BITS["Control"]):
            text = ""
        self._key_event("keyDown" if text else "rawKeyDown", key, code, vk, text, held)
        self._key_event("keyUp", key, code, vk, "", held)
        for modifier in reversed(modifiers):
            held &= ~MODIFIER_BITS[modifier]
            m_key, m_code, m_vk, _ = KEYS[modifier]
            self._key_event("keyUp", m_key, m_code, m_vk, "", held)

    def console(self, since=None):
        """The console's messages and the page's uncaught exceptions, as
        (level, text)."""
        out = []
        for stamp, event in list(self.browser.events):
            if event.get("sessionId") != self.page or (since is not None and stamp < since):
                continue
            method, params = event.get("method"), event.get("params", {})
            if method == "Runtime.consoleAPICalled":
                text = " ".join(str(a.get("value", a.get("description", ""))) for a in params["args"])
                out.append((params["type"], text))
            elif method == "Runtime.exceptionThrown":
                details = params["exceptionDetails"]
                text = details.get("exception", {}).get("description", details.get("text", ""))
                out.append(("exception", text))
            elif method == "Log.entryAdded":
                entry = params["entry"]
                out.append((entry["level"], entry["text"]))
        return out

    def quit(self):
        self.browser.close()
