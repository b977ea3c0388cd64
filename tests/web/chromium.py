"""Headless Chromium, from Debian's chromium, over the DevTools protocol on
a pipe: the page tests' Chromium driver, with the surface of browser.Page."""

import base64
import fcntl
import os
import shutil
import subprocess

from browser import VIEW_H, VIEW_W, Failure, Page, decode_png, engine_version, wait_or_kill
from channel import Channel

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


class DevToolsPipe(Channel):
    """The DevTools protocol on Chromium's pipe: messages ended by a NUL."""

    def __init__(self, read_fd, write_fd):
        super().__init__()
        self._read_fd, self._write_fd = read_fd, write_fd
        self._buffer = b""

    def _receive(self):
        while True:
            chunk = os.read(self._read_fd, 65536)
            if not chunk:
                return []
            self._buffer += chunk
            *messages, self._buffer = self._buffer.split(b"\0")
            if messages:
                return messages

    def _transmit(self, text):
        os.write(self._write_fd, text.encode() + b"\0")

    @staticmethod
    def is_event(message):
        return "id" not in message

    @staticmethod
    def error_of(reply):
        return reply.get("error")


def start_chromium(folder, stack, languages=None):
    """A headless Chromium with the DevTools protocol on a pipe, ended by
    STACK: its process and its channel; LANGUAGES, its user's languages."""
    binary = shutil.which("chromium")
    if binary is None:
        raise Failure("chromium is not installed")
    to_browser_r, to_browser_w = os.pipe()
    stack.callback(os.close, to_browser_w)
    from_browser_r, from_browser_w = os.pipe()
    stack.callback(os.close, from_browser_r)
    # Chromium reads the protocol from fd 3 and writes it to fd 4; the ends
    # are moved out of the way first so the redirections cannot overwrite
    # one another. Ours are closed once Chromium has them.
    high_r = fcntl.fcntl(to_browser_r, fcntl.F_DUPFD, 5)
    high_w = fcntl.fcntl(from_browser_w, fcntl.F_DUPFD, 5)
    for fd in (to_browser_r, from_browser_w):
        os.close(fd)
    channel = DevToolsPipe(from_browser_r, to_browser_w)
    # Joined once the browser has ended, which ends the reading.
    stack.callback(channel.join)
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
    if languages:
        flags += [f"--lang={languages[0]}", f"--accept-lang={','.join(languages)}"]
    # The sandbox refuses to run as root.
    if os.geteuid() == 0:
        flags.append("--no-sandbox")
    log = stack.enter_context(open(os.path.join(folder, "chromium.log"), "wb"))
    try:
        process = subprocess.Popen(
            ["bash", "-c", f'exec "$0" "$@" 3<&{high_r} 4>&{high_w}', binary, *flags, "about:blank"],
            pass_fds=(high_r, high_w), stdin=subprocess.DEVNULL, stdout=log, stderr=subprocess.STDOUT)
    finally:
        os.close(high_r)
        os.close(high_w)

    def end():
        try:
            channel.send("Browser.close", timeout=10)
        except Failure:
            pass
        wait_or_kill(process)

    stack.callback(end)
    channel.start()
    return process, channel


class Session(Page):
    """One page in one fresh headless Chromium."""

    engine = "chromium"
    # How the process that shows the page is known by its command line.
    PAGE_PROCESS = b"--type=renderer"
    MISSING = {}

    def launch(self, stack):
        process, self.browser = start_chromium(self.folder, stack, self.languages)
        self.pid = process.pid
        target = self.browser.send("Target.createTarget", {"url": "about:blank"})
        self.target = target["targetId"]
        self.page = self.browser.send(
            "Target.attachToTarget", {"targetId": self.target, "flatten": True}
        )["sessionId"]
        for domain in ("Page", "Runtime", "Log", "Network", "Accessibility", "Inspector"):
            self.call(f"{domain}.enable")
        self.call(
            "Emulation.setDeviceMetricsOverride",
            {"width": VIEW_W, "height": VIEW_H, "deviceScaleFactor": self.scale, "mobile": False},
        )
        if self.timezone:
            self.call("Emulation.setTimezoneOverride", {"timezoneId": self.timezone})

    @staticmethod
    def describe():
        """The engine and its version, as its binary gives them."""
        return engine_version(["chromium", "--version"])

    def call(self, method, params=None, timeout=60):
        return self.browser.send(method, params, timeout=timeout, sessionId=self.page)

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

    def find_accessible(self, role, name=None):
        """The names of the tree's nodes of ROLE (and NAME)."""
        return [n["name"] for n in self.accessibility_tree()
                if n["role"] == role and (name is None or n["name"] == name)]

    def focused_accessible(self):
        """The role and name of the node that has the focus."""
        focused = [(n["role"], n["name"]) for n in self.accessibility_tree()
                   if n.get("focused") == "true"]
        return focused[-1] if focused else None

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
            elif method == "Inspector.targetCrashed":
                # A page that crashed says nothing more: that is its error.
                out.append(("error", "the page crashed"))
        return out
