"""Headless Chromium, from Debian's chromium, over the DevTools protocol on
a pipe: the page tests' Chromium driver, with the surface of browser.Page."""

import base64
import fcntl
import json
import os
import shutil
import subprocess
import threading
import time

from browser import VIEW_H, VIEW_W, Failure, Page, decode_png, engine_version, wait_or_kill

# What a key is to the DevTools protocol: its key value, its code, its Windows key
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
        wait_or_kill(self.process)
        os.close(self._to_browser)
        self._reader.join(timeout=5)
        os.close(self._from_browser)
        self._log.close()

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
