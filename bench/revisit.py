"""The web page's first and second visit in one headless Chromium: the time
from the navigation to the window and to the first tick, and the bytes the
server sent, on the local server and on the emulated lines of
bench/webpage.py, served compressed as a host set up for build/web's .br
and .gz copies serves it: once with no caching headers, as bench/webpage.py
serves it, once with those the README advises. The second visit is answered by the page's service
worker (web/sw.js); the bytes are counted at the server, so that they hold
what the worker fetched besides the page.

A page without sw.js (one built before it) is measured the same way.

Usage: revisit.py PAGE_FOLDER [ROUNDS]
"""

import email.utils
import os
import re
import sys
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests", "web"))
import browser  # noqa: E402
import chromium  # noqa: E402
import webpage  # noqa: E402


class Counted(webpage.CompressedHandler):
    """Notes the body's length of each answer: (path, bytes)."""

    sent = []

    def send_header(self, keyword, value):
        if keyword.lower() == "content-length":
            Counted.sent.append((self.path, int(value)))
        super().send_header(keyword, value)


class Advised(Counted):
    """As the README advises a host: the names with a hash kept for a year,
    the rest asked for again ("304 Not Modified" while unchanged)."""

    def send_head(self):
        path = self.translate_path(self.path)
        since = self.headers.get("If-Modified-Since")
        if since and os.path.isfile(path) and \
                email.utils.parsedate_to_datetime(since).timestamp() >= int(os.path.getmtime(path)):
            self.send_response(304)
            self.end_headers()
            return None
        self.dated = False
        return super().send_head()

    def send_header(self, keyword, value):
        if keyword.lower() == "last-modified":
            self.dated = True
        super().send_header(keyword, value)

    def end_headers(self):
        path = self.translate_path(self.path)
        if re.search(r"\.[0-9a-f]{16}\.\w+$", path):
            self.send_header("Cache-Control", "max-age=31536000, immutable")
        else:
            self.send_header("Cache-Control", "no-cache")
        if not getattr(self, "dated", True) and os.path.isfile(path):
            self.send_header("Last-Modified", self.date_time_string(int(os.path.getmtime(path))))
        super().end_headers()


def start(session):
    """Navigates and returns the seconds to the window and to the first tick."""
    begin = time.monotonic()
    session.navigate(session.server.url)
    shown = session.wait_for(lambda: session.main_window() is not None and time.monotonic(), 300,
                             "the window")
    tick = session.wait_for(lambda: any(session.led_row(unit, "Akt") for unit in ("Std", "Min", "Sek"))
                            and time.monotonic(), 30, "the first tick")
    return shown - begin, tick - begin


def one_round(folder, rate, host):
    Counted.sent = []
    with chromium.Session(folder, "revisit", handler=host) as session:
        if rate is not None:
            session.call("Network.emulateNetworkConditions", {
                "offline": False, "latency": webpage.LATENCY_MS,
                "downloadThroughput": rate / 8, "uploadThroughput": rate / 8})
        visits = []
        for _ in range(2):
            Counted.sent = []
            shown, tick = start(session)
            # The worker keeps the files once the page is up (browser.py), and
            # the browser asks for a new sw.js after a start.
            if os.path.exists(os.path.join(folder, "sw.js")):
                session.wait_for(lambda: session.evaluate(browser.WORKER_READY), 300,
                                 "the page's files kept")
            time.sleep(3)
            visits.append((shown, tick, sum(n for _, n in Counted.sent), len(Counted.sent)))
        return visits


def main():
    folder = os.path.abspath(sys.argv[1])
    rounds = int(sys.argv[2]) if len(sys.argv) > 2 else 1
    print(f"{chromium.Session.describe()}: {folder}, served compressed")
    for host, how in ((Counted, "no caching headers"), (Advised, "the README's caching")):
        for label, rate in [("local", None)] + webpage.LINES:
            for i in range(rounds):
                for visit, (shown, tick, sent, answers) in zip(("first", "second"),
                                                               one_round(folder, rate, host)):
                    print(f"  {how}, {label}, round {i + 1}, {visit} visit: window {shown:.2f} s, "
                          f"first tick {tick:.2f} s, {sent:,} bytes in {answers} answers with a body")


if __name__ == "__main__":
    main()
