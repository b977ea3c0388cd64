"""Drives Quindelo's web page in WebKitGTK's MiniBrowser over WebDriver.

WebKitWebDriver (webkit2gtk-driver) speaks classic WebDriver over HTTP and
starts the MiniBrowser that libwebkit2gtk-4.1 ships, which needs a display:
each session has an Xvfb of its own. The Session has the surface of
chromium.Session. Classic WebDriver hands out no console messages and runs
no script before the page's own, so the page server puts a small recorder
of the console's errors, of uncaught exceptions and of refusals by the
Content-Security-Policy in front of the page's scripts; what the recorder
cannot see (a file the browser failed to fetch) is not reported here.
"""

import base64
import json
import os
import shutil
import subprocess
import time
import urllib.error
import urllib.request

from actions import WebDriverInput, free_port, json_expression
from browser import VIEW_H, VIEW_W, Failure, Page, decode_png, engine_version, wait_or_kill
import driver  # noqa: E402 (tests/e2e, which browser puts on the path): the X server

MINIBROWSER = "/usr/lib/x86_64-linux-gnu/webkit2gtk-4.1/MiniBrowser"

# Served as /console-recorder.js and put before the page's first script.
RECORDER = """(() => {
  const seen = window.quindeloConsole = [];
  const text = (args) => args.map((a) => a instanceof Error ? a.stack || String(a) : String(a)).join(" ");
  for (const level of ["error", "warn", "info"]) {
    const original = console[level].bind(console);
    console[level] = (...args) => { seen.push([level, text(args)]); original(...args); };
  }
  // With its stack, which names the WebAssembly functions it went through.
  addEventListener("error", (e) => seen.push(["exception", e.error && e.error.stack
    ? e.message + "\\n" + e.error.stack : String(e.message)]));
  addEventListener("unhandledrejection", (e) => seen.push(["exception", String(e.reason)]));
  addEventListener("securitypolicyviolation",
                   (e) => seen.push(["error", "refused by the CSP: " + e.violatedDirective + " " + e.blockedURI]));
})();
"""


class Session(WebDriverInput, Page):
    """One page in one fresh MiniBrowser, under an Xvfb of its own, its
    engine as a visitor has it."""

    engine = "webkit"
    # JavaScriptCore's WebAssembly compilers past its interpreter (BBQ, OMG).
    WASM_JIT = True
    PAGE_PROCESS = b"WebKitWebProcess"
    MISSING = {
        "accessibility_tree": "WebKitWebDriver hands out no accessibility tree",
        "accessible_search": "classic WebDriver finds no node by its accessible role and name",
        "touch": "WebKitWebDriver has no touch emulation: it turns touch actions into the mouse's",
        "clipboard": "WebKitWebDriver cannot let a page read the clipboard",
        "script_before_page": "WebKitWebDriver runs no script before the page's own",
        # GTK makes it ISO_Left_Tab, which WebKitWebDriver's synthetic event
        # hands the page as the key "Unidentified".
        "shift_tab": "WebKitWebDriver sends Shift+Tab as the key Unidentified",
    }

    @classmethod
    def describe(cls):
        # WebKitWebDriver has no --version; the engine is the library's.
        return "WebKitGTK " + engine_version(
            ["dpkg-query", "-W", "-f=${Version}", "libwebkit2gtk-4.1-0"]) + (
            "" if cls.WASM_JIT else ", WebAssembly in its interpreter alone (BBQ and OMG off)")

    def launch(self, stack):
        if shutil.which("WebKitWebDriver") is None or not os.path.exists(MINIBROWSER):
            raise Failure("webkit2gtk-driver (WebKitWebDriver and MiniBrowser) is not installed")
        self.server.extra["/console-recorder.js"] = RECORDER.encode()
        self.server.first_script = "/console-recorder.js"
        # The X server comes from the end-to-end driver, which ends it too.
        self.display = stack.enter_context(driver.Session(f"webkit-{self.name}"))
        self.display.start_xvfb(1920, 1200)
        env = dict(os.environ, DISPLAY=self.display.display_name, GDK_BACKEND="x11")
        if not self.WASM_JIT:
            env.update(JSC_useBBQJIT="false", JSC_useOMGJIT="false")
        # The engine follows the process's zone, scale and languages: there
        # is no WebDriver command for them.
        if self.timezone:
            env["TZ"] = self.timezone
        if self.scale != 1.0:
            env["GDK_SCALE"] = str(int(self.scale))
        # The page's language is the process's locale (WebKit hands the page
        # that one alone), so it is made from glibc's sources into the
        # session's folder: few machines have ar_EG.UTF-8 ready.
        if self.languages:
            locale = self.languages[0].replace("-", "_")
            locales = os.path.join(self.folder, "locales")
            os.makedirs(locales)
            made = subprocess.run(
                ["localedef", "-i", locale, "-f", "UTF-8", os.path.join(locales, f"{locale}.UTF-8")],
                stdout=subprocess.PIPE, stderr=subprocess.STDOUT)
            if made.returncode != 0:
                raise Failure(f"localedef could not make {locale}.UTF-8 (the package locales): "
                              + made.stdout.decode(errors="replace"))
            env.update(LOCPATH=locales, LC_ALL=f"{locale}.UTF-8")
        port = free_port()
        log = stack.enter_context(open(os.path.join(self.folder, "webkit.log"), "wb"))
        self.driver = subprocess.Popen(
            ["WebKitWebDriver", f"--port={port}"], env=env,
            stdin=subprocess.DEVNULL, stdout=log, stderr=subprocess.STDOUT)
        stack.callback(self._end_driver)
        self.pid = self.driver.pid
        self._base = f"http://127.0.0.1:{port}"
        self._id = None
        for _ in range(200):
            try:
                self._request("GET", "/status")
                break
            except (OSError, Failure):
                time.sleep(0.05)
        capabilities = {"browserName": "MiniBrowser", "webkitgtk:browserOptions": {
            "binary": MINIBROWSER, "args": ["--automation"]}}
        self._id = self._request("POST", "/session",
                                 {"capabilities": {"alwaysMatch": capabilities}})["sessionId"]
        stack.callback(self._end_session)
        # The reload the test expects ends the document and its recorder:
        # what it had seen is kept here.
        self._before_reload = []
        # The window's size, less its toolbar, is the viewport.
        self.command("POST", "/window/rect", {"width": VIEW_W, "height": VIEW_H})
        width, height = self.viewport()
        self.command("POST", "/window/rect",
                     {"width": 2 * VIEW_W - width, "height": 2 * VIEW_H - height})

    def _end_session(self):
        try:
            self.command("DELETE", "", timeout=20)
        except (OSError, Failure):
            pass

    def _end_driver(self):
        self.driver.terminate()
        wait_or_kill(self.driver)

    def _request(self, method, path, body=None, timeout=60):
        data = json.dumps(body).encode() if body is not None else None
        request = urllib.request.Request(self._base + path, data=data, method=method,
                                         headers={"Content-Type": "application/json"})
        try:
            with urllib.request.urlopen(request, timeout=timeout) as answer:
                return json.loads(answer.read())["value"]
        except urllib.error.HTTPError as error:
            value = json.loads(error.read()).get("value", {})
            raise Failure(f"{method} {path}: {value.get('error')}: {value.get('message')}") from None

    def command(self, method, path, body=None, timeout=60):
        return self._request(method, f"/session/{self._id}{path}", body, timeout)

    def evaluate(self, expression, gesture=False):
        script = ("const done = arguments[arguments.length - 1];"
                  f"{json_expression(expression)}.then(done, (e) => done({{failed: String(e)}}));")
        try:
            value = self.command("POST", "/execute/async", {"script": script, "args": []})
        except Failure as failure:
            # A page that reloads under the script leaves it unanswered. Only
            # where the test expects the reload (the restart button) is it
            # asked once more, of the new page; anywhere else it is a fault.
            if not self.reload_expected or "before the unload event" not in str(failure):
                raise
            value = self.command("POST", "/execute/async", {"script": script, "args": []})
        if isinstance(value, dict):
            raise Failure(f"{expression}: {value['failed']}")
        return None if value is None else json.loads(value)

    def navigate(self, url):
        # WebDriver's navigation waits for the load; the tests wait themselves.
        self.command("POST", "/url", {"url": url}, timeout=120)

    def screenshot(self, clip=None):
        image = decode_png(base64.b64decode(self.command("GET", "/screenshot")))
        if clip is None:
            return image
        ratio = image.width / self.viewport()[0]
        x, y, w, h = (round(v * ratio) for v in clip)
        return image.crop(x, y, w, h)

    def _actions(self, source):
        self.command("POST", "/actions", {"actions": [source]})

    def expect_reload(self):
        self._before_reload = self.console()
        super().expect_reload()

    def console(self, since=None):
        """What the recorder saw; a page that does not answer (hung, crashed)
        fails here rather than passing for one without errors."""
        seen = self.evaluate("window.quindeloConsole || []")
        return self._before_reload + [tuple(entry) for entry in seen]


class TestSession(Session):
    """The page tests' session: WebAssembly runs in JavaScriptCore's
    interpreter alone. With BBQ and OMG on, about one start in 250 crashes
    the page's process or stops its code at random (the interpreter reads
    state it saved below the stack pointer, where the signals of those
    compilers' threads land); with them off none of 2,000 did. A test run
    then fails on the page's own faults; tests/web/starts.py counts the
    engine's with the engine as shipped."""

    WASM_JIT = False
