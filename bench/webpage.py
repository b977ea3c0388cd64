"""What Quindelo's web page costs a visitor, beside a floor page built with the
same Qt and flags (bench/floor, the least Widgets program with a fixed window,
a line edit and a label rewritten every second): the bytes downloaded (each
file raw, and gzipped and in brotli as a host serves it: the page's own
compressed copy where it has one, else gzip -9 and brotli --best), what the
.wasm is made of, and in each engine (headless Chromium, headless Firefox
ESR, WebKitGTK's MiniBrowser, each driven by the page tests' driver of that
engine, tests/web) the time from navigation to the window and to the first
tick, on the local server and on emulated slow lines served raw and
compressed, and the memory of the process that shows the page beside the
same for an empty page.

Usage: webpage.py PAGE_FOLDER [FLOOR_FOLDER] [--rounds N] [--engine E ...] [--no-lines]

scripts/build-web.sh floor leaves the page in build/web, the floor in
build/web-floor and the link maps and symbol maps the breakdown reads in
build/web-symbols. Each round is a fresh browser and page; N rounds (3) on
the local server, one on each emulated line; every engine unless --engine
names some (chromium, firefox, webkit). The lines are the page's server's
own (a rate shared by all its answers and a latency before each), so they
are alike in every engine. The first tick is seen in screenshots taken one
after another, so it is known to within one screenshot's time (printed).
The memory is the proportional set size (PSS) and the private memory of the
process that shows the page (Chromium's renderer, Firefox's content process,
WebKit's web process); what the page adds to it is broken down by mapping
in the first round.
"""

import argparse
import collections
import contextlib
import gzip
import http.server
import os
import re
import shutil
import statistics
import subprocess
import sys
import threading
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests", "web"))
import browser  # noqa: E402
from engines import ENGINES, session_class  # noqa: E402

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
        return self.label(session).rgb != before

    def label(self, session):
        window = session.window_titled(self.title)
        x, y = window["client"][:2]
        return session.screenshot((x, y + 36, 200, 24))

    def first_label(self, session):
        """The floor's label as Qt first draws it, the picture its tick is
        told from: the window is on the page before Qt has painted into it,
        and that first paint is no tick."""
        if self.title == browser.TITLE:
            return None
        shot = session.wait_for(lambda: (lambda s: s if s.dark_pixels() else None)(self.label(session)),
                                30, "the floor's label drawn")
        return shot.rgb


# --- bytes ----------------------------------------------------------------

def brotli_size(path):
    out = subprocess.run(["brotli", "-c", "--best", path], check=True, capture_output=True).stdout
    return len(out)


def page_files(folder):
    """The files a visitor gets, without the zip and the compressed copies."""
    return [n for n in sorted(os.listdir(folder))
            if not n.endswith((".zip", ".br", ".gz")) and os.path.isfile(os.path.join(folder, n))]


def served_size(path, suffix, compress):
    """The size of the compressed copy beside PATH that a host serves, or
    else of what COMPRESS makes of the file (the host compresses it)."""
    if os.path.isfile(path + suffix):
        return os.path.getsize(path + suffix)
    return compress(path)


def print_bytes(program):
    print(f"{program.name}: bytes a visitor downloads (the page's own .gz and .br copies, "
          "else gzip -9 and brotli --best)")
    totals = [0, 0, 0]
    for name in page_files(program.folder):
        path = os.path.join(program.folder, name)
        with open(path, "rb") as f:
            data = f.read()
        sizes = (len(data), served_size(path, ".gz", lambda _: len(gzip.compress(data, 9))),
                 served_size(path, ".br", brotli_size))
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
    """wasm-ld's map, before wasm-opt: bytes of code and of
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
        print(f"  at the link, before wasm-opt: code {sum(code.values()):,}, "
              f"data {sum(data.values()):,} bytes; by library (code, data):")
        for origin, size in code.most_common(TOP):
            print(f"    {size:>11,} {data[origin]:>11,}  {origin}")
        print("  data by source file (the fonts and translations are the qrc_ files):")
        for member, size in data_objects.most_common(TOP):
            print(f"    {size:>11,}  {member}")


# --- time and memory ------------------------------------------------------

class Line:
    """A slow line: RATE bits per second shared by every answer in flight,
    and LATENCY seconds before each answer's body."""

    CHUNK = 16 * 1024

    def __init__(self, rate, latency):
        self.rate, self.latency = rate, latency
        self._lock = threading.Lock()
        self._free_at = 0.0

    def send(self, source, out):
        time.sleep(self.latency)
        while True:
            chunk = source.read(self.CHUNK)
            if not chunk:
                return
            with self._lock:
                self._free_at = max(self._free_at, time.monotonic()) + len(chunk) * 8 / self.rate
                due = self._free_at
            time.sleep(max(0.0, due - time.monotonic()))
            out.write(chunk)


class LineHandler(http.server.SimpleHTTPRequestHandler):
    """Every answer's body goes through the round's line, where it has one."""

    line = None

    def copyfile(self, source, outputfile):
        if self.line is None:
            return super().copyfile(source, outputfile)
        return self.line.send(source, outputfile)


class CompressedHandler(LineHandler):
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


def private_by_mapping(pid):
    """Private KiB by mapping: a file by its name, anonymous memory by its
    permissions (rwxp, r-xp: compiled code) and, for a mapping of 16 MiB or
    more (a WebAssembly memory, an engine's reserved heap), its size;
    [heap], [stack] and the like."""
    sizes = collections.Counter()
    name = None
    with open(f"/proc/{pid}/smaps") as smaps:
        for line in smaps:
            fields = line.split()
            if re.fullmatch(r"[0-9a-f]+-[0-9a-f]+", fields[0]):
                path = " ".join(fields[5:])
                low, high = (int(end, 16) for end in fields[0].split("-"))
                if not path and high - low >= 16 << 20:
                    name = f"[anonymous {fields[1]}, {(high - low) / (1 << 20):.0f} MiB mappings]"
                elif not path:
                    name = f"[anonymous {fields[1]}]"
                elif path.startswith("/memfd:") or path.startswith("["):
                    name = f"{path} {fields[1]}"
                else:
                    name = os.path.basename(path)
            elif fields[0] in ("Private_Clean:", "Private_Dirty:"):
                sizes[name] += int(fields[1])
    return sizes


def page_process(session, marker):
    """The pid, PSS and private memory in KiB of the largest of the
    browser's processes that show pages: the one showing the page. The PSS
    shares the browser's libraries among every process on the machine that
    maps them, so other browsers running move it; the private memory is the
    page's own."""
    sizes = []
    for pid in browser.descendants(session.pid):
        try:
            with open(f"/proc/{pid}/cmdline", "rb") as cmdline:
                if marker in cmdline.read():
                    sizes.append((memory_kib(pid), pid))
        except OSError:
            continue
    if not sizes:
        raise browser.Failure("no process of the browser shows the page")
    (pss, private), pid = max(sizes)
    return pid, pss, private


def one_round(program, engine, line=None, compressed=False, where=False):
    Session = session_class(engine)
    marker = Session.PAGE_PROCESS
    CompressedHandler.encodings = set()
    base = CompressedHandler if compressed else LineHandler
    handler = type("Handler", (base,), {"content_security_policy": program.policy, "line": line})
    with contextlib.ExitStack() as stack:
        try:
            session = stack.enter_context(Session(program.folder, "bench", handler=handler))
        except browser.Failure as failure:
            # A browser that did not come up on a busy machine (Firefox's
            # remote agent once took more than a minute) is started once
            # more; the failed start left nothing running.
            print(f"  (the browser did not start: {failure}; once more)")
            session = stack.enter_context(Session(program.folder, "bench", handler=handler))
        pid, blank, blank_private = page_process(session, marker)
        blank_map = private_by_mapping(pid) if where else None
        start = time.monotonic()
        session.navigate(session.server.url)
        shown = session.wait_for(lambda: session.window_titled(program.title) is not None
                                 and time.monotonic(), 300, "the window")
        before = program.first_label(session)
        shots = []

        def ticked():
            begin = time.monotonic()
            seen = program.ticked(session, before)
            shots.append(time.monotonic() - begin)
            return seen and time.monotonic()

        tick = session.wait_for(ticked, 30, "the first tick")
        time.sleep(3)
        pid, page, private = page_process(session, marker)
        added = None
        if where:
            added = private_by_mapping(pid)
            added.subtract(blank_map)
        return {
            "shown": shown - start,
            "tick": tick - start,
            "shot": statistics.median(shots),
            "pss": page,
            "blank": blank,
            "private": private,
            "blank_private": blank_private,
            "added": added,
            "encodings": sorted(CompressedHandler.encodings),
        }


def mib(kib):
    return kib / 1024


def measure(program, rounds, engine, lines):
    """The medians of ROUNDS rounds on the local server, and one round on
    each of LINES, raw and compressed."""
    results = []
    for i in range(rounds):
        result = one_round(program, engine, where=i == 0)
        results.append(result)
        print(f"  local, round {i + 1}: window {result['shown'] * 1000:.0f} ms, first tick "
              f"{result['tick'] * 1000:.0f} ms (screenshots {result['shot'] * 1000:.0f} ms apart), "
              f"PSS {mib(result['pss']):.1f} MiB (empty page {mib(result['blank']):.1f}), "
              f"private {mib(result['private']):.1f} MiB (empty page "
              f"{mib(result['blank_private']):.1f})")
        if result["added"] is not None:
            print("    private memory the page added, by mapping (MiB):")
            for name, size in result["added"].most_common(8):
                print(f"      {mib(size):7.1f}  {name}")

    def median(key):
        return statistics.median(r[key] for r in results)

    summary = {key: median(key) for key in ("shown", "tick", "pss", "blank", "private",
                                            "blank_private")}
    print(f"  local, median of {rounds}: window {summary['shown'] * 1000:.0f} ms, first tick "
          f"{summary['tick'] * 1000:.0f} ms, PSS {mib(summary['pss']):.1f} MiB (empty page "
          f"{mib(summary['blank']):.1f}), private {mib(summary['private']):.1f} MiB (empty page "
          f"{mib(summary['blank_private']):.1f})")
    for label, rate in lines:
        for compressed in (False, True):
            how = "compressed" if compressed else "raw"
            try:
                result = one_round(program, engine, Line(rate, LATENCY_MS / 1000), compressed)
            except browser.Failure as failure:
                # Said and left out, so that one round does not lose the rest.
                print(f"  {label}, {LATENCY_MS} ms, {how}: failed: {failure}")
                summary[(label, compressed)] = float("nan")
                continue
            if compressed:
                how += f" ({', '.join(result['encodings']) or 'none taken'})"
            print(f"  {label}, {LATENCY_MS} ms, {how}: window {result['shown']:.1f} s, "
                  f"first tick {result['tick']:.1f} s")
            summary[(label, compressed)] = result["shown"]
    return summary


def main():
    if not shutil.which("wasm-objdump") or not shutil.which("brotli"):
        raise SystemExit("webpage.py needs wasm-objdump and brotli: bash scripts/deps.sh web-bench")
    parser = argparse.ArgumentParser(description="What the web page costs, in every engine.")
    parser.add_argument("page", help="the page's folder (build/web)")
    parser.add_argument("floor", nargs="?", help="the floor page's folder (build/web-floor)")
    parser.add_argument("--rounds", type=int, default=3, help="rounds on the local server")
    parser.add_argument("--engine", action="append", choices=list(ENGINES),
                        help="an engine to measure in (again for more; all if none)")
    parser.add_argument("--no-lines", action="store_true",
                        help="the local server only, without the slow lines")
    args = parser.parse_args()
    engines = args.engine or list(ENGINES)
    programs = [Program("Quindelo", os.path.abspath(args.page), browser.TITLE, "quindelo")]
    if args.floor:
        programs.append(Program("floor", os.path.abspath(args.floor), "quindelo-floor",
                                "quindelo-floor", policy=None))
    totals = {}
    for program in programs:
        totals[program.name] = print_bytes(program)
        print_wasm(program)
    summaries = {}
    for engine in engines:
        describe = session_class(engine).describe()
        for program in programs:
            print(f"{program.name}: time and memory in {describe}")
            summaries[(engine, program.name)] = measure(program, args.rounds, engine,
                                                         [] if args.no_lines else LINES)
    print("side by side: bytes downloaded (raw, gzip, brotli)")
    for program in programs:
        raw, gzipped, brotli = totals[program.name]
        print(f"  {program.name:9} {raw:>11,} {gzipped:>11,} {brotli:>11,}")
    print(f"side by side, medians of {args.rounds} on the local server: the page's process PSS "
          "and private memory (MiB, empty page in brackets), window and first tick (ms); "
          "window on the lines (s, raw / compressed)")
    for engine in engines:
        for program in programs:
            s = summaries[(engine, program.name)]
            lines = "  ".join(f"{label} {s[(label, False)]:4.1f} / {s[(label, True)]:4.1f}"
                              for label, _ in LINES if (label, False) in s)
            print(f"  {engine:8} {program.name:9} PSS {mib(s['pss']):6.1f} ({mib(s['blank']):5.1f}) "
                  f"private {mib(s['private']):6.1f} ({mib(s['blank_private']):5.1f})  "
                  f"{s['shown'] * 1000:5.0f} {s['tick'] * 1000:5.0f}  {lines}")


if __name__ == "__main__":
    main()
