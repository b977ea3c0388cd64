"""What Quindelo's web page costs a visitor, beside a floor page built with the
same Qt and flags (bench/floor, the least Widgets program with a fixed window,
a line edit, a label rewritten every second and one modal box): the bytes
downloaded (each file raw, gzipped and brotli-compressed), what the .wasm is
made of, the time from navigation to the window and to the first tick on the
local server and on emulated slow lines, served raw and compressed, and the
page's memory, in headless Chromium or, with --engine, in Firefox or
WebKitGTK, each driven by the page tests' driver of that engine (tests/web).

Usage: webpage.py PAGE_FOLDER [ROUNDS [FLOOR_FOLDER]] [--engine chromium|firefox|webkit]

scripts/build-web.sh floor leaves the page in build/web, the floor in
build/web-floor and the link maps and symbol maps the breakdown reads in
build/web-symbols. Each round is a fresh browser and page; ROUNDS rounds on
the local server, one on each emulated line. The first tick is seen in
screenshots taken one after another, so it is known to within one
screenshot's time (printed). The memory is the proportional set size (PSS)
and the private memory of the process that shows the page (Chromium's
renderer, Firefox's content process, WebKit's web process), beside the same
for an empty page. The slow lines and the JavaScript heap are Chromium's
alone: only its protocol emulates a line and tells the heap.
"""

import collections
import gzip
import importlib
import http.server
import os
import re
import shutil
import statistics
import subprocess
import sys
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests", "web"))
import browser  # noqa: E402

# Down rate in bits per second, and the latency, of the emulated lines.
LINES = [("10 Mbit/s", 10_000_000), ("2 Mbit/s", 2_000_000)]
LATENCY_MS = 40
TOP = 12


class Program:
    """A page to measure: its window's title, and how its first tick shows."""

    def __init__(self, name, folder, title, stem, policy=browser.CSP):
        self.name, self.folder, self.title, self.stem = name, folder, title, stem
        # The Content-Security-Policy it is served with: Qt's own page, the
        # floor's, runs inline scripts, which the strict one forbids.
        self.policy = policy

    def ticked(self, session, before):
        if self.title == browser.TITLE:
            return any(session.led_row(unit, "Akt") for unit in ("Std", "Min", "Sek"))
        # The floor's label, under its line edit and clear of the caret:
        # anything there that differs from the first picture is the tick.
        return self.label(session) != before

    def label(self, session):
        if self.title == browser.TITLE:
            return None
        window = session.window_titled(self.title)
        x, y = window["client"][:2]
        return session.screenshot((x, y + 36, 200, 24)).rgb


# --- bytes ----------------------------------------------------------------

def brotli_size(path):
    out = subprocess.run(["brotli", "-c", "--best", path], check=True, capture_output=True).stdout
    return len(out)


def page_files(folder):
    """The files a visitor gets, without the zip and the compressed copies."""
    return [n for n in sorted(os.listdir(folder))
            if not n.endswith((".zip", ".br", ".gz")) and os.path.isfile(os.path.join(folder, n))]


def print_bytes(program):
    print(f"{program.name}: bytes a visitor downloads (gzip -9, brotli --best)")
    totals = [0, 0, 0]
    for name in page_files(program.folder):
        path = os.path.join(program.folder, name)
        with open(path, "rb") as f:
            data = f.read()
        sizes = (len(data), len(gzip.compress(data, 9)), brotli_size(path))
        totals = [a + b for a, b in zip(totals, sizes)]
        print(f"  {name:20} {sizes[0]:>11,} raw {sizes[1]:>11,} gzip {sizes[2]:>11,} brotli")
    print(f"  {'all':20} {totals[0]:>11,} raw {totals[1]:>11,} gzip {totals[2]:>11,} brotli")
    return totals


# --- what the .wasm holds -------------------------------------------------

def wasm_sections(path):
    """Each section's name and size, from wabt's wasm-objdump."""
    out = subprocess.run(["wasm-objdump", "-h", path], check=True, capture_output=True,
                         text=True).stdout
    sections = []
    for line in out.splitlines():
        match = re.match(r"\s*(\w+) start=\S+ end=\S+ \(size=(0x[0-9a-f]+)\)(.*)", line)
        if match:
            name, size, rest = match.groups()
            custom = re.search(r'"([^"]+)"', rest)
            sections.append((f"{name} {custom.group(1)}" if custom else name, int(size, 16)))
    return sections


def function_sizes(path):
    """The code section's bodies: index and size, from wasm-objdump."""
    out = subprocess.run(["wasm-objdump", "-x", "-j", "Code", path], check=True,
                         capture_output=True, text=True).stdout
    return [(int(m.group(1)), int(m.group(2)))
            for m in re.finditer(r"- func\[(\d+)\] size=(\d+)", out)]


def symbol_names(path):
    """emscripten's symbol map: function index to name."""
    names = {}
    with open(path, encoding="utf-8", errors="replace") as symbols:
        for line in symbols:
            index, _, name = line.rstrip("\n").partition(":")
            if index.isdigit():
                names[int(index)] = name
    return names


def link_map(path):
    """wasm-ld's map, before wasm-opt and Asyncify: bytes of code and of
    data by the archive or object they came from, and data by object."""
    code, data, data_objects = collections.Counter(), collections.Counter(), collections.Counter()
    section = None
    with open(path, encoding="utf-8", errors="replace") as lines:
        for line in lines:
            fields = line.split(None, 3)
            if len(fields) != 4:
                continue
            if fields[3].strip() in ("CODE", "DATA") or re.fullmatch(r"[A-Z]+", fields[3].strip()):
                section = fields[3].strip()
                continue
            # An input piece: "archive(member):(symbol)" or "object:(symbol)".
            match = re.match(r"(.*?\.o|<internal>)\)?:\(", fields[3])
            if not match:
                continue
            origin, member = match.group(1), match.group(1)
            if "(" in origin:
                origin, member = origin.split("(", 1)
            origin, member = os.path.basename(origin), os.path.basename(member)
            size = int(fields[2], 16)
            if section == "CODE":
                code[origin] += size
            elif section == "DATA":
                data[origin] += size
                data_objects[member] += size
    return code, data, data_objects


def readable(name):
    """A name as the symbol map escapes it (\\28 for "(") made readable."""
    return re.sub(r"\\([0-9a-f]{2})", lambda m: chr(int(m.group(1), 16)), name)


def print_wasm(program):
    wasm = os.path.join(program.folder, browser.page_file(program.folder, f"{program.stem}.wasm"))
    print(f"{program.name}: {program.stem}.wasm by section (wasm-objdump -h)")
    for name, size in wasm_sections(wasm):
        print(f"  {name:24} {size:>11,}")
    extra = os.path.join(os.path.dirname(program.folder), "web-symbols")
    symbols = os.path.join(extra, f"{program.stem}.js.symbols")
    if os.path.exists(symbols):
        names = symbol_names(symbols)
        functions = sorted(function_sizes(wasm), key=lambda f: -f[1])
        print(f"  largest of {len(functions):,} functions (bytes in the final code section):")
        for index, size in functions[:TOP]:
            print(f"    {size:>9,}  {readable(names.get(index, f'func[{index}]'))[:100]}")
    mapped = os.path.join(extra, f"{program.stem}.map")
    if os.path.exists(mapped):
        code, data, data_objects = link_map(mapped)
        print(f"  at the link, before wasm-opt and Asyncify: code {sum(code.values()):,}, "
              f"data {sum(data.values()):,} bytes; by library (code, data):")
        for origin, size in code.most_common(TOP):
            print(f"    {size:>11,} {data[origin]:>11,}  {origin}")
        print("  data by source file (the fonts and translations are the qrc_ files):")
        for member, size in data_objects.most_common(TOP):
            print(f"    {size:>11,}  {member}")


# --- time and memory ------------------------------------------------------

class CompressedHandler(http.server.SimpleHTTPRequestHandler):
    """Serves NAME.br or NAME.gz for NAME where the browser takes it, as a
    host set up for build/web's compressed files would."""

    encodings = set()

    def send_head(self):
        path = self.translate_path(self.path)
        accepted = self.headers.get("Accept-Encoding", "")
        for encoding, suffix in (("br", ".br"), ("gzip", ".gz")):
            if encoding in accepted and os.path.isfile(path + suffix):
                stream = open(path + suffix, "rb")
                self.send_response(200)
                self.send_header("Content-Type", self.guess_type(path))
                self.send_header("Content-Encoding", encoding)
                self.send_header("Content-Length", str(os.fstat(stream.fileno()).st_size))
                self.end_headers()
                CompressedHandler.encodings.add(encoding)
                return stream
        return super().send_head()


def memory_kib(pid):
    """PSS and private memory (what the process alone holds) in KiB."""
    fields = {}
    with open(f"/proc/{pid}/smaps_rollup") as rollup:
        for line in rollup:
            name, _, rest = line.partition(":")
            if name in ("Pss", "Private_Clean", "Private_Dirty"):
                fields[name] = int(rest.split()[0])
    if "Pss" not in fields:
        raise browser.Failure(f"no Pss for process {pid}")
    return fields["Pss"], fields["Private_Clean"] + fields["Private_Dirty"]


# Each engine's driver module, and how the process that shows a page is
# known by its command line.
ENGINES = {"chromium": ("chromium", b"--type=renderer"),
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


def renderer_memory(session, marker):
    """The PSS and private memory in KiB of the largest of the browser's
    processes that show pages: the one showing the page. The PSS shares the
    browser's libraries among every process on the machine that maps them, so
    other browsers running move it; the private memory is the page's own."""
    sizes = []
    for pid in descendants(session.pid):
        try:
            with open(f"/proc/{pid}/cmdline", "rb") as cmdline:
                if marker in cmdline.read():
                    sizes.append(memory_kib(pid))
        except OSError:
            continue
    if not sizes:
        raise browser.Failure("no process of the browser shows the page")
    return max(sizes)


def one_round(program, engine, rate=None, compressed=False):
    module, marker = ENGINES[engine]
    CompressedHandler.encodings = set()
    base = CompressedHandler if compressed else http.server.SimpleHTTPRequestHandler
    handler = type("Handler", (base,), {"content_security_policy": program.policy})
    session = importlib.import_module(module).Session(program.folder, "bench", handler=handler)
    try:
        if engine == "chromium":
            session.call("Performance.enable")
        if rate is not None:
            session.call("Network.emulateNetworkConditions", {
                "offline": False, "latency": LATENCY_MS,
                "downloadThroughput": rate / 8, "uploadThroughput": rate / 8})
        blank, blank_private = renderer_memory(session, marker)
        start = time.monotonic()
        session.navigate(session.server.url)
        shown = session.wait_for(lambda: session.window_titled(program.title) is not None
                                 and time.monotonic(), 300, "the window")
        before = program.label(session)
        shots = []

        def ticked():
            begin = time.monotonic()
            seen = program.ticked(session, before)
            shots.append(time.monotonic() - begin)
            return seen and time.monotonic()

        tick = session.wait_for(ticked, 30, "the first tick")
        time.sleep(3)
        page, private = renderer_memory(session, marker)
        heap = {}
        if engine == "chromium":
            heap = {m["name"]: m["value"] for m in session.call("Performance.getMetrics")["metrics"]}
        return {
            "shown": shown - start,
            "tick": tick - start,
            "shot": statistics.median(shots),
            "pss": page,
            "blank": blank,
            "private": private,
            "blank_private": blank_private,
            "js_heap": heap.get("JSHeapUsedSize", 0) / 1024,
            "encodings": sorted(CompressedHandler.encodings),
        }
    finally:
        session.close(False)


def print_times(program, rounds, engine):
    results = []
    for i in range(rounds):
        result = one_round(program, engine)
        results.append(result)
        print(f"  local, round {i + 1}: window {result['shown'] * 1000:.0f} ms, first tick "
              f"{result['tick'] * 1000:.0f} ms (screenshots {result['shot'] * 1000:.0f} ms apart), "
              f"renderer PSS {result['pss'] / 1024:.1f} MiB (empty page "
              f"{result['blank'] / 1024:.1f}), private {result['private'] / 1024:.1f} MiB (empty "
              f"page {result['blank_private'] / 1024:.1f})"
              + (f", JS heap {result['js_heap'] / 1024:.1f} MiB" if result["js_heap"] else ""))

    def median(key):
        return statistics.median(r[key] for r in results)

    summary = {"shown": median("shown"), "tick": median("tick"), "pss": median("pss") / 1024,
               "private": median("private") / 1024}
    print(f"  local, median of {rounds}: window {summary['shown'] * 1000:.0f} ms, first tick "
          f"{summary['tick'] * 1000:.0f} ms, renderer PSS {summary['pss']:.1f} MiB "
          f"(empty page {median('blank') / 1024:.1f} MiB), private {summary['private']:.1f} MiB "
          f"(empty page {median('blank_private') / 1024:.1f} MiB)"
          + (f", JS heap {median('js_heap') / 1024:.1f} MiB" if median("js_heap") else ""))
    for label, rate in LINES if engine == "chromium" else ():
        for compressed in (False, True):
            result = one_round(program, engine, rate, compressed)
            how = f"compressed ({', '.join(result['encodings']) or 'none taken'})" \
                if compressed else "raw"
            print(f"  {label}, {LATENCY_MS} ms, {how}: window {result['shown']:.1f} s, "
                  f"first tick {result['tick']:.1f} s")
            summary[(label, compressed)] = result["shown"]
    return summary


def main():
    if not shutil.which("wasm-objdump") or not shutil.which("brotli"):
        raise SystemExit("webpage.py needs wasm-objdump and brotli: bash scripts/deps.sh web-bench")
    args = sys.argv[1:]
    engine = "chromium"
    if "--engine" in args:
        at = args.index("--engine")
        engine = args[at + 1]
        del args[at : at + 2]
    folder = os.path.abspath(args[0])
    rounds = int(args[1]) if len(args) > 1 else 3
    programs = [Program("Quindelo", folder, browser.TITLE, "quindelo")]
    if len(args) > 2:
        programs.append(Program("floor", os.path.abspath(args[2]), "quindelo-floor", "quindelo-floor",
                                policy=None))
    describe = importlib.import_module(ENGINES[engine][0]).Session.describe()
    summaries = []
    for program in programs:
        totals = print_bytes(program)
        print_wasm(program)
        print(f"{program.name}: time and memory in {describe}")
        summaries.append((program, totals, print_times(program, rounds, engine)))
    print("side by side: raw, gzip, brotli bytes; local window, first tick, renderer PSS and "
          "private memory; window on 10 Mbit/s raw and compressed")
    for program, totals, s in summaries:
        print(f"  {program.name:9} {totals[0]:>11,} {totals[1]:>10,} {totals[2]:>10,}  "
              f"{s['shown'] * 1000:5.0f} ms {s['tick'] * 1000:5.0f} ms {s['pss']:6.1f} MiB "
              f"{s['private']:6.1f} MiB  " + (f"{s[('10 Mbit/s', False)]:5.1f} s {s[('10 Mbit/s', True)]:5.1f} s"
                                             if ("10 Mbit/s", False) in s else "(no line emulation)"))


if __name__ == "__main__":
    main()
