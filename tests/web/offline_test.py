"""The page once visited, in each engine over its driver (browser.py): it
can be installed as an app, starts and ticks with the server gone, and a
new version on the server is started whole, never beside part of the old.

Each test keeps one browser, and so its service worker and caches, from
start to start, and serves a copy of the page that it may change: the
second version is the page with a changed .wasm, named anew by the build's
own step (web/versioned.py), so that its quindelo.js and index.html change
with it.

Usage: offline_test.py PAGE_FOLDER [--engine chromium|firefox|webkit] [unittest arguments]
"""

import argparse
import hashlib
import http.server
import os
import re
import shutil
import sys
import tempfile
import threading
import unittest
import urllib.parse

import browser
from engines import add_engine_argument, session_class

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "web"))
import versioned  # noqa: E402

PAGE = None
Session = None

# A school's folder on its server, below the root.
BELOW = "/schule/klasse-7b/"

# Every script the page runs and every file it fetched, with the SHA-256 of
# what the page gets for it now (through its worker, as at the start).
LOADED = """(async () => {
  const urls = new Set([...document.scripts].map((s) => s.src)
    .concat(performance.getEntriesByType("resource").map((e) => e.name)));
  const seen = {};
  for (const url of urls) {
    try {
      const bytes = await (await fetch(url)).arrayBuffer();
      seen[url] = [...new Uint8Array(await crypto.subtle.digest("SHA-256", bytes))]
        .map((b) => b.toString(16).padStart(2, "0")).join("");
    } catch (error) {
      seen[url] = String(error);
    }
  }
  return seen;
})()"""

# The manifest's start URL and scope, resolved as a browser resolves them.
MANIFEST = """(async () => {
  const url = document.querySelector("link[rel=manifest]").href;
  const manifest = await (await fetch(url)).json();
  const resolve = (key) => new URL(manifest[key], url).href;
  return {start: resolve("start_url"), scope: resolve("scope"), id: resolve("id"),
          lang: manifest.lang, display: manifest.display};
})()"""


def sha256(path):
    with open(path, "rb") as f:
        return hashlib.sha256(f.read()).hexdigest()


def copy_page(source, target):
    """The files a visitor gets: not the zip, not the compressed copies."""
    for name in os.listdir(source):
        path = os.path.join(source, name)
        if os.path.isfile(path) and not name.endswith((".br", ".gz", ".zip")):
            shutil.copy(path, target)


def leb128(number):
    out = bytearray()
    while True:
        byte, number = number & 0x7F, number >> 7
        out.append(byte | (0x80 if number else 0))
        if not number:
            return bytes(out)


class Version:
    """A folder holding one version of the page: the version's name, as its
    sw.js has it, and each file's SHA-256."""

    def __init__(self, folder):
        self.folder = folder
        with open(os.path.join(folder, "sw.js"), encoding="utf-8") as worker:
            self.name = re.search(r'^const VERSION = "([0-9a-f]+)";$', worker.read(), re.M).group(1)
        self.files = {name: sha256(os.path.join(folder, name)) for name in os.listdir(folder)}
        # What the program is made of, named by its contents.
        self.program = {browser.page_file(folder, name) for name in versioned.NAMED}

    def file(self, name):
        return browser.page_file(self.folder, name)

    def changed(self, folder):
        """A new version in FOLDER: this one with a section added to the
        .wasm (one the engine skips), so that the program's files and
        index.html have new names and contents."""
        copy_page(self.folder, folder)
        with open(os.path.join(folder, self.file("quindelo.wasm")), "ab") as wasm:
            name = b"quindelo-test"
            body = leb128(len(name)) + name + f"after {self.name}".encode()
            wasm.write(b"\0" + leb128(len(body)) + body)
        versioned.version(folder)
        return Version(folder)


class Host(http.server.SimpleHTTPRequestHandler):
    """The page in a folder of the host's (`below`, or the root), the paths
    in `cut` stopped half-way, as on a line that drops, and those in `held`
    answered only once their event is set, as on a slow line. Browsers are
    told to ask again each time they use a file, so that what starts with
    the server gone is what the page's worker kept, not the HTTP cache."""

    below = "/"
    cut = set()
    held = {}

    def send_head(self):
        event = self.held.get(self.path.split("?")[0])
        # Bounded, so that a test that fails before it lets go ends anyway.
        if event is not None and not event.wait(120):
            self.send_error(503)
            return None
        return super().send_head()

    def end_headers(self):
        self.send_header("Cache-Control", "no-cache")
        super().end_headers()

    def translate_path(self, path):
        if not path.startswith(self.below):
            return os.path.join(self.directory, "not the page's folder")
        return super().translate_path("/" + path[len(self.below):])

    def copyfile(self, source, outputfile):
        if self.path.split("?")[0] in self.cut:
            data = source.read()
            outputfile.write(data[: len(data) // 2])
            return
        super().copyfile(source, outputfile)


class Visits(unittest.TestCase):
    """One browser visiting the page again and again; the console must stay
    free of errors."""

    below = "/"

    def setUp(self):
        self.scratch = tempfile.mkdtemp(prefix="quindelo-offline-")
        self.served = os.path.join(self.scratch, "served")
        os.mkdir(self.served)
        copy_page(PAGE, self.served)
        # Put there an hour ago: a new version's files are newer, as on a
        # host (whose answer to "changed since?" goes by the second).
        for name in os.listdir(self.served):
            path = os.path.join(self.served, name)
            os.utime(path, (os.path.getmtime(path) - 3600,) * 2)
        self.host = type("Host", (Host,), {"below": self.below, "cut": set(), "held": {}})
        # Cleanups run last added first: the scratch folder goes after the
        # session has ended.
        self.addCleanup(shutil.rmtree, self.scratch, ignore_errors=True)
        self.addCleanup(lambda: [event.set() for event in self.host.held.values()])
        self.page = self.enterContext(
            Session(self.served, self.id().rsplit(".", 1)[-1], handler=self.host))
        # The address open() starts the page at.
        self.page.server.url += self.below[1:]

    def run(self, result=None):
        # Kept to tell, at the end, whether this test failed: a failed one
        # keeps its screenshot and console, a skipped one does not.
        self.result = result
        return super().run(result)

    def tearDown(self):
        failed = True
        try:
            self.assertEqual(self.page.errors(), [], "the page's console has errors")
            failed = False
        finally:
            result = self.result
            self.page.failed = failed or (result is not None and any(
                test is self for test, _ in result.failures + result.errors))

    def visit(self):
        """The first visit: the page up and its files kept by its worker."""
        self.page.open()
        if not self.page.evaluate("!!navigator.serviceWorker"):
            self.skipTest(f"{Session.describe()} has no service workers here")

    def serve(self, version):
        """The host holds VERSION alone from now on."""
        for name in os.listdir(self.served):
            os.remove(os.path.join(self.served, name))
        copy_page(version.folder, self.served)

    def path(self, name):
        return self.below + name

    def ticks(self):
        """The system panel's seconds step on."""
        first = self.page.led_row("Sek", "Akt")
        self.page.wait_for(lambda: self.page.led_row("Sek", "Akt") != first, 10,
                           "the seconds to step on")

    def sets(self):
        """The versions the page's worker keeps sets of."""
        return sorted(name.rsplit(" ", 1)[-1] for name in self.page.evaluate("caches.keys()"))

    def assert_started(self, version):
        """The page that started is VERSION whole: each file it runs or
        fetched is that version's, with that version's contents. They are
        asked for again through the page's worker, so this holds only while
        the worker that answered the start is in charge: a new version, once
        kept whole, takes over the open page too (sw.js), and that one knows
        nothing of the old version's files."""
        seen = {}
        for url, digest in self.page.evaluate(LOADED).items():
            path = urllib.parse.urlsplit(url).path
            if path in self.page.server.extra:
                continue  # the driver's own
            self.assertTrue(path.startswith(self.below), url)
            seen[path[len(self.below):]] = digest
        others = {name: digest for name, digest in seen.items() if version.files.get(name) != digest}
        self.assertEqual(others, {}, f"files not of version {version.name}")
        self.assertLessEqual(version.program, set(seen), "the program's files were not all loaded")


class Installable(Visits):
    def test_chromium_finds_nothing_against_installing_it(self):
        if Session.engine != "chromium":
            self.skipTest("only Chromium's DevTools protocol tells whether a page can be installed")
        self.visit()
        errors = self.page.call("Page.getInstallabilityErrors")["installabilityErrors"]
        self.assertEqual(errors, [])
        manifest = self.page.evaluate(MANIFEST)
        # Installed, the app starts at the page's folder, wherever the host has it.
        self.assertEqual({key: manifest[key] for key in ("start", "scope", "id")},
                         dict.fromkeys(("start", "scope", "id"), self.page.server.url))
        self.assertEqual((manifest["lang"], manifest["display"]), ("de", "standalone"))


class InstallableBelowTheRoot(Installable):
    below = BELOW


class Offline(Visits):
    def test_once_visited_it_starts_from_its_start_url_and_ticks_with_the_server_gone(self):
        self.visit()
        start = self.page.evaluate(MANIFEST)["start"]
        self.page.server.close()
        self.page.server.url = start
        self.page.open(timeout=30)
        self.ticks()


class OfflineBelowTheRoot(Offline):
    below = BELOW


class Update(Visits):
    def setUp(self):
        super().setUp()
        old, new = os.path.join(self.scratch, "old"), os.path.join(self.scratch, "new")
        os.mkdir(old)
        os.mkdir(new)
        copy_page(self.served, old)
        self.old = Version(old)
        self.new = self.old.changed(new)

    def wait_kept_alone(self, version):
        self.page.wait_for(lambda: self.sets() == [version.name], 60,
                           f"version {version.name} kept alone")

    def test_the_start_after_a_new_version_is_kept_is_all_new_and_needs_no_server(self):
        self.visit()
        # The browser looks for a new sw.js soon after the start (a second
        # after it in WebKit and Firefox, three in Chromium), and the new
        # version, once kept whole, takes over the open page. Its .wasm waits
        # here until this start has been looked at: on two cores WebKit's
        # new worker took over during the check, which then found the old
        # files missing, or got no answer at all to a request made just then.
        fetched = self.host.held[self.path(self.new.file("quindelo.wasm"))] = threading.Event()
        self.serve(self.new)
        # This start is the kept version; the new one is fetched meanwhile.
        self.page.open()
        self.assert_started(self.old)
        fetched.set()
        self.wait_kept_alone(self.new)
        self.page.server.close()
        self.page.open(timeout=30)
        self.assert_started(self.new)
        self.ticks()

    def test_a_new_wasm_cut_off_half_way_leaves_the_old_version_starting(self):
        self.visit()
        wasm = self.path(self.new.file("quindelo.wasm"))
        self.host.cut.add(wasm)
        self.serve(self.new)
        asked = len(self.page.server.requests)
        self.page.open()
        self.assert_started(self.old)
        # The worker has tried the new version, and given the try up.
        def tried():
            return wasm in [p for _, p in self.page.server.requests[asked:]] and self.page.evaluate(
                "navigator.serviceWorker.getRegistration().then((r) => !r.installing && !r.waiting)")

        try:
            self.page.wait_for(tried, 60, "the new version tried")
        except browser.Failure as failure:
            raise browser.Failure(f"{failure}; asked for {self.page.server.requests[asked:]}") from None
        self.assertIn(self.old.name, self.sets())
        self.page.open()
        self.assert_started(self.old)
        self.ticks()
        # Whole on the server again, the new version comes at the next start.
        self.host.cut.clear()
        self.page.open()
        self.wait_kept_alone(self.new)
        self.page.open()
        self.assert_started(self.new)


def main():
    global PAGE, Session
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("page", help="the page's folder (build/web)")
    add_engine_argument(parser)
    args, rest = parser.parse_known_args()
    PAGE = os.path.abspath(args.page)
    Session = session_class(args.engine, tests=True)
    print(f"Engine: {Session.describe()}", flush=True)
    unittest.main(argv=[sys.argv[0], *rest], verbosity=2)


if __name__ == "__main__":
    main()
