"""Drives Quindelo's web page in a headless Firefox over WebDriver BiDi.

Firefox speaks BiDi on the WebSocket of its --remote-debugging-port. The
Session has the surface of chromium.Session: keys and the mouse go in as
WebDriver's input actions, which Firefox turns into trusted events; the
console comes from BiDi's log events.
"""

import base64
import json
import os
import shutil
import subprocess
import time

import websocket

from browser import VIEW_H, VIEW_W, Failure, Page, decode_png, engine_version, wait_or_kill
from actions import WebDriverInput, free_port, json_expression, pointer_actions
from channel import Channel

class BiDi(Channel):
    """WebDriver BiDi on a WebSocket to Firefox's BiDi server."""

    def __init__(self, url, timeout=60):
        super().__init__()
        end = time.monotonic() + timeout
        while True:
            try:
                # Firefox refuses a handshake that names an origin.
                self._socket = websocket.create_connection(url, suppress_origin=True)
                break
            except (OSError, websocket.WebSocketException):
                if time.monotonic() > end:
                    raise Failure(f"no BiDi server at {url} within {timeout} s") from None
                time.sleep(0.1)

    def _receive(self):
        try:
            return [self._socket.recv()]
        except websocket.WebSocketConnectionClosedException:
            return []

    def _transmit(self, text):
        self._socket.send(text)

    @staticmethod
    def is_event(message):
        return message.get("type") == "event"

    @staticmethod
    def error_of(reply):
        if reply.get("type") == "error":
            return f"{reply.get('error')}: {reply.get('message')}"
        return None

    def close(self):
        self._socket.close()
        self.join()


class Session(WebDriverInput, Page):
    """One page in one fresh headless Firefox ESR."""

    engine = "firefox"
    PAGE_PROCESS = b"-isForBrowser"
    MISSING = {
        "accessibility_tree": "Firefox hands out no accessibility tree over WebDriver BiDi, "
                              "only the nodes its locator finds by role and name",
    }

    @staticmethod
    def describe():
        return engine_version(["firefox-esr", "--version"])

    def launch(self, stack):
        binary = shutil.which("firefox-esr") or shutil.which("firefox")
        if binary is None:
            raise Failure("firefox-esr is not installed")
        port = free_port()
        profile = os.path.join(self.folder, "profile")
        os.makedirs(profile)
        if self.languages:
            with open(os.path.join(profile, "user.js"), "w") as prefs:
                prefs.write(f'user_pref("intl.accept_languages", "{",".join(self.languages)}");\n')
        log = stack.enter_context(open(os.path.join(self.folder, "firefox.log"), "wb"))
        process = subprocess.Popen(
            [binary, "--headless", "--no-remote", "--profile", profile,
             f"--remote-debugging-port={port}", "about:blank"],
            stdin=subprocess.DEVNULL, stdout=log, stderr=subprocess.STDOUT,
            env=dict(os.environ, MOZ_CRASHREPORTER_DISABLE="1"),
        )
        stack.callback(wait_or_kill, process)
        self.pid = process.pid
        self.bidi = BiDi(f"ws://127.0.0.1:{port}/session")
        stack.callback(self.bidi.close)
        self.bidi.start()
        self.bidi.send("session.new", {"capabilities": {}})
        stack.callback(self._close_browser)
        self.context = self.bidi.send("browsingContext.getTree")["contexts"][0]["context"]
        self.bidi.send("session.subscribe",
                       {"events": ["log.entryAdded", "browsingContext.navigationStarted"]})
        # The navigations the test asked for; any other is the page's own.
        self._navigations = set()
        self.bidi.send("browsingContext.setViewport", {
            "context": self.context, "viewport": {"width": VIEW_W, "height": VIEW_H},
            "devicePixelRatio": self.scale})
        if self.timezone:
            self.bidi.send("emulation.setTimezoneOverride",
                           {"timezone": self.timezone, "contexts": [self.context]})

    def _close_browser(self):
        try:
            self.bidi.send("browser.close", timeout=10)
        except Failure:
            pass

    def evaluate(self, expression, gesture=False):
        asked = time.monotonic()
        reply = self.bidi.send("script.evaluate", {
            "expression": json_expression(expression), "target": {"context": self.context},
            "awaitPromise": True, "userActivation": gesture})
        # Firefox runs a script that a reload cut off once more in the new
        # page, and answers from there: the reload would go unseen.
        if not self.reload_expected and any(
                stamp >= asked and event["method"] == "browsingContext.navigationStarted"
                and event["params"].get("navigation") not in self._navigations
                for stamp, event in list(self.bidi.events)):
            raise Failure(f"{expression}: the page loaded anew under the script")
        if reply.get("type") == "exception":
            details = reply["exceptionDetails"]
            raise Failure(f"{expression}: {details.get('text')}")
        result = reply["result"]
        return json.loads(result["value"]) if result.get("type") == "string" else None

    def navigate(self, url):
        self._navigations.add(self.bidi.send("browsingContext.navigate", {
            "context": self.context, "url": url, "wait": "none"})["navigation"])

    def run_before_the_page(self, source):
        self.bidi.send("script.addPreloadScript",
                       {"functionDeclaration": f"() => {{ {source} }}"})

    def _locate(self, role, name, start):
        value = {"role": role}
        if name is not None:
            value["name"] = name
        params = {"context": self.context, "locator": {"type": "accessibility", "value": value}}
        if start is not None:
            params["startNodes"] = [start]
        return self.bidi.send("browsingContext.locateNodes", params)["nodes"]

    def _node(self, expression):
        """A reference to the node an expression gives, for the locator."""
        reply = self.bidi.send("script.evaluate", {
            "expression": expression, "target": {"context": self.context},
            "awaitPromise": False, "resultOwnership": "root"})
        if reply.get("type") == "exception" or reply["result"].get("type") != "node":
            raise Failure(f"{expression}: no node ({reply})")
        return {"sharedId": reply["result"]["sharedId"]}

    def find_accessible(self, role, name=None):
        """The names of the nodes of ROLE (and NAME) on Qt's screen, as
        Firefox's accessibility locator finds them. Searched from the
        document it does not enter Qt's shadow root, so the search starts
        there. A name is the node's aria-label, where a search by role
        alone has no other to give."""
        root = self._node("document.getElementById('qt-shadow-container').shadowRoot")
        return [name if name is not None else
                node.get("value", {}).get("attributes", {}).get("aria-label", "")
                for node in self._locate(role, name, root)]

    def focused_accessible(self):
        """The role and name of the element with the focus, where the
        locator finds it as a text box, checkbox or button by its name."""
        label = self.evaluate("(() => { const e = document.activeElement;"
                              " return e && e.getAttribute('aria-label'); })()")
        if not label:
            return None
        active = self._node("document.activeElement")["sharedId"]
        for role in ("textbox", "checkbox", "button"):
            if any(node.get("sharedId") == active for node in self._locate(role, label, None)):
                return (role, label)
        return None

    def emulate_touch(self):
        """A tablet's viewport; the taps are touch actions."""
        self.bidi.send("browsingContext.setViewport", {
            "context": self.context, "viewport": {"width": 820, "height": 1180}})

    def tap(self, x, y):
        self._actions({"type": "pointer", "id": "finger", "parameters": {"pointerType": "touch"},
                       "actions": pointer_actions([(x, y)])})

    def insert_text(self, text):
        """Text as an on-screen keyboard types it into the element with the
        focus."""
        for character in text:
            self.key(character)

    def allow_clipboard(self):
        """Firefox lets a page write the clipboard without asking."""

    def screenshot(self, clip=None):
        params = {"context": self.context, "origin": "viewport"}
        if clip is not None:
            x, y, w, h = clip
            params["clip"] = {"type": "box", "x": x, "y": y, "width": w, "height": h}
        return decode_png(base64.b64decode(
            self.bidi.send("browsingContext.captureScreenshot", params)["data"]))

    def _actions(self, source):
        self.bidi.send("input.performActions", {"context": self.context, "actions": [source]})

    def console(self, since=None):
        """The console's messages; a page that no longer answers (crashed)
        fails here rather than passing for one without errors."""
        self.evaluate("true")
        out = []
        for stamp, event in list(self.bidi.events):
            if event["method"] != "log.entryAdded" or (since is not None and stamp < since):
                continue
            entry = event["params"]
            level = "exception" if entry.get("type") == "javascript" else entry.get("level")
            out.append((level, entry.get("text") or ""))
        return out
