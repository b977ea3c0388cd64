"""What Quindelo's web page costs a visitor: the bytes downloaded (each file,
as served and gzipped), the time from navigation to the window and to the
first tick painted, and the page's memory, in Chromium, Firefox or WebKitGTK.

Usage: webpage.py PAGE_FOLDER [ROUNDS] [chromium|firefox|webkit]

Each round is a fresh browser and page, driven as the page tests drive it
(tests/web). The first tick is seen in screenshots of the system-time
panel's LEDs, taken one after another, so it is known to within one
screenshot's time (printed). The memory is the proportional set size (PSS)
of the process that shows the page (Chromium's renderer, Firefox's content
process, WebKit's web process), beside that of the same process showing an
empty page; the JavaScript heap only where the engine tells it (Chromium).
"""

import gzip
import importlib
import os
import statistics
import sys
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests", "web"))
import browser  # noqa: E402


def pss_kib(pid):
    with open(f"/proc/{pid}/smaps_rollup") as rollup:
        for line in rollup:
            if line.startswith("Pss:"):
                return int(line.split()[1])
    raise browser.Failure(f"no Pss for process {pid}")


# What each engine's driver module is, and how its page's process is known
# by its command line.
ENGINES = {"chromium": ("browser", b"--type=renderer"),
           "firefox": ("firefox", b"-isForBrowser"),
           "webkit": ("webkit", b"WebKitWebProcess")}


def descendants(pid):
    children = []
    for entry in os.listdir("/proc"):
        if not entry.isdigit():
            continue
        try:
            with open(f"/proc/{entry}/stat") as stat:
                parent = int(stat.read().rsplit(")", 1)[1].split()[1])
        except OSError:
            continue
        if parent == pid:
            children.append(int(entry))
    return children + [d for child in children for d in descendants(child)]


def renderer_pss(session, marker):
    """The largest PSS in KiB among the browser's processes that show pages."""
    sizes = []
    for pid in descendants(session.pid):
        try:
            with open(f"/proc/{pid}/cmdline", "rb") as cmdline:
                if marker in cmdline.read():
                    sizes.append(pss_kib(pid))
        except OSError:
            continue
    if not sizes:
        raise browser.Failure("no process of the browser shows the page")
    return max(sizes)


def lit_anywhere(session):
    return any(session.led_row(unit, "Akt") for unit in ("Std", "Min", "Sek"))


def one_round(folder, engine):
    module, marker = ENGINES[engine]
    session = importlib.import_module(module).Session(folder, "bench")
    try:
        if engine == "chromium":
            session.call("Performance.enable")
        blank = renderer_pss(session, marker)
        start = time.monotonic()
        session.navigate(session.server.url)
        shown = session.wait_for(lambda: session.main_window() is not None and time.monotonic(),
                                 120, "the main window")
        shots = []

        def ticked():
            before = time.monotonic()
            lit = lit_anywhere(session)
            shots.append(time.monotonic() - before)
            return lit and time.monotonic()

        tick = session.wait_for(ticked, 30, "the first tick")
        time.sleep(3)
        page = renderer_pss(session, marker)
        heap = {}
        if engine == "chromium":
            heap = {m["name"]: m["value"]
                    for m in session.call("Performance.getMetrics")["metrics"]}
        return {
            "shown": shown - start,
            "tick": tick - start,
            "shot": statistics.median(shots),
            "pss": page,
            "blank": blank,
            "js_heap": heap.get("JSHeapUsedSize", 0) / 1024,
        }
    finally:
        session.close(False)


def main():
    folder = os.path.abspath(sys.argv[1])
    rounds = int(sys.argv[2]) if len(sys.argv) > 2 else 3
    engine = sys.argv[3] if len(sys.argv) > 3 else "chromium"
    print(f"Engine: {importlib.import_module(ENGINES[engine][0]).Session.describe()}")
    print("Bytes a visitor downloads (gzip -9 as a server would send them compressed):")
    total = total_gz = 0
    for name in sorted(os.listdir(folder)):
        if name.endswith(".zip"):
            continue
        with open(os.path.join(folder, name), "rb") as f:
            data = f.read()
        packed = len(gzip.compress(data, 9))
        total, total_gz = total + len(data), total_gz + packed
        print(f"  {name:16} {len(data):>10,} bytes  {packed:>10,} gzipped")
    print(f"  {'all':16} {total:>10,} bytes  {total_gz:>10,} gzipped")

    results = []
    for i in range(rounds):
        result = one_round(folder, engine)
        results.append(result)
        print(f"round {i + 1}: window {result['shown'] * 1000:.0f} ms, first tick "
              f"{result['tick'] * 1000:.0f} ms (screenshots {result['shot'] * 1000:.0f} ms apart), "
              f"renderer PSS {result['pss'] / 1024:.1f} MiB (empty page {result['blank'] / 1024:.1f})"
              + (f", JS heap {result['js_heap'] / 1024:.1f} MiB" if result["js_heap"] else ""))

    def median(key):
        return statistics.median(r[key] for r in results)

    print(f"median of {rounds}: window {median('shown') * 1000:.0f} ms, first tick "
          f"{median('tick') * 1000:.0f} ms, renderer PSS {median('pss') / 1024:.1f} MiB "
          f"(empty page {median('blank') / 1024:.1f} MiB)"
          + (f", JS heap {median('js_heap') / 1024:.1f} MiB" if median("js_heap") else ""))


if __name__ == "__main__":
    main()
