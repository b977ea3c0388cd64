#!/usr/bin/python3
"""What Quindelo costs while it sits open, against the floor program and xclock.

Usage: bench/measure.py QUINDELO_BINARY FLOOR_BINARY [rounds=3] [idle_seconds=60]

Each run starts one program under an Xvfb of its own (no window manager) and
takes, for the whole process:
  - milliseconds from launch until its window is viewable,
  - resident memory (VmRSS) two seconds after that,
  - CPU milliseconds (utime + stime) over the idle window,
  - voluntary context switches per second over the idle window, summed over
    all threads; in an idle GUI program nearly every one is a wake-up from poll().
Rounds alternate Quindelo, floor, xclock so that drift on the machine hits all
three alike. The table gives the median of each figure and the ratio
Quindelo / floor. Progress goes to stderr, the table to stdout.

Needs the Debian packages of the end-to-end tests (xvfb, python3-xlib) and
x11-apps (xclock)."""

import glob
import os
import shutil
import signal
import statistics
import sys
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests", "e2e"))
import driver  # noqa: E402
from Xlib import Xatom  # noqa: E402

PROGRAMS = ("quindelo", "floor", "xclock")
CLK_TCK = os.sysconf("SC_CLK_TCK")


def cpu_ticks(pid):
    """utime + stime of the whole process in clock ticks. The command name may
    hold spaces and parentheses, so the fields are counted from its last ")"."""
    with open(f"/proc/{pid}/stat") as f:
        fields = f.read().rsplit(") ", 1)[1].split()
    return int(fields[11]) + int(fields[12])


def voluntary_switches(pid):
    """Summed over the process's threads; one that ends meanwhile is skipped."""
    total = 0
    for status in glob.glob(f"/proc/{pid}/task/*/status"):
        try:
            with open(status) as f:
                total += sum(int(line.split()[1]) for line in f if line.startswith("voluntary_ctxt_switches:"))
        except OSError:
            pass
    return total


def resident_kib(pid):
    with open(f"/proc/{pid}/status") as f:
        return next(int(line.split()[1]) for line in f if line.startswith("VmRSS:"))


def window_of(s, pid):
    """A viewable window that the process PID says is its own (_NET_WM_PID,
    which Qt and xclock both set), or None."""
    for window in s.visible_windows():
        if (s.atom_property(window, "_NET_WM_PID", Xatom.CARDINAL) or [None])[0] == pid:
            return window
    return None


def run_one(name, argv, close_alt_s, idle):
    """The figures of one program: launch ms, RSS MiB, CPU ms and voluntary
    switches a second over the idle window, rounded as the table shows them."""
    with driver.Session(f"measure-{name}") as s:
        s.start_xvfb()
        s.step_name = f"{name}: launch"
        start = time.monotonic()
        s.app = s.spawn(argv, "app.log", env=dict(s.env, QT_QPA_PLATFORM="xcb"))
        # One look through the window tree takes under a millisecond here,
        # so the reading is late by at most one poll period, about 3 ms.
        while True:
            s.win = window_of(s, s.app.pid)
            if s.win:
                break
            if not s.app.running():
                s.fail(f"{name} exited before showing a window")
            if time.monotonic() - start > 20:
                s.fail(f"{name} showed no window within 20 s")
            time.sleep(0.002)
        visible = time.monotonic()

        # The focus, as a window manager gives a new window, so that the
        # focused line edit's caret blinks, for as long as the program lets it.
        s.step_name = f"{name}: idle"
        s.focus(s.win)
        time.sleep(max(0.0, visible + 2 - time.monotonic()))
        rss = resident_kib(s.app.pid)

        # The idle window: nothing but sleep here, so the program is sent nothing.
        cpu0, switches0, idle0 = cpu_ticks(s.app.pid), voluntary_switches(s.app.pid), time.monotonic()
        time.sleep(idle)
        cpu1, switches1, idle1 = cpu_ticks(s.app.pid), voluntary_switches(s.app.pid), time.monotonic()
        if not s.app.running():
            s.fail(f"{name} ended during the idle window")

        s.step_name = f"{name}: close"
        if close_alt_s:
            s.quit_alt_s(10)
        # Otherwise the session's end stops it.
    return (round((visible - start) * 1000), round(rss / 1024, 1), (cpu1 - cpu0) * 1000 // CLK_TCK,
            round((switches1 - switches0) / (idle1 - idle0), 2))


def main():
    if not 3 <= len(sys.argv) <= 5 or not all(a.isdigit() and int(a) > 0 for a in sys.argv[3:]):
        sys.exit(f"usage: {sys.argv[0]} QUINDELO_BINARY FLOOR_BINARY [rounds=3] [idle_seconds=60]")
    quindelo, floor = sys.argv[1:3]
    rounds, idle = (int(a) for a in (sys.argv[3:] + ["3", "60"][len(sys.argv) - 3:]))
    for binary in (quindelo, floor):
        if not os.access(binary, os.X_OK):
            sys.exit(f"{sys.argv[0]}: not an executable: {binary}")
    if not shutil.which("xclock"):
        sys.exit(f"{sys.argv[0]}: xclock is missing (apt-get install x11-apps)")
    # Ended from outside, the run still ends what it started.
    signal.signal(signal.SIGTERM, lambda *_: sys.exit("ended by SIGTERM"))

    runs = {
        "quindelo": ([quindelo], True),
        "floor": ([floor], True),
        "xclock": (["xclock", "-digital", "-update", "1"], False),
    }
    results = {name: [] for name in PROGRAMS}
    try:
        for r in range(1, rounds + 1):
            print(f"round {r}/{rounds} (idle {idle} s each)", file=sys.stderr)
            for name in PROGRAMS:
                figures = run_one(name, *runs[name], idle)
                results[name].append(figures)
                print("  {:<8} visible {:5d} ms  RSS {:6.1f} MiB  CPU {:5d} ms  {:7.2f} vol. switches/s".format(
                    name, *figures), file=sys.stderr, flush=True)
    except driver.Failure as e:
        sys.exit(f"{sys.argv[0]}: {e}")
    except KeyboardInterrupt:
        sys.exit(130)

    medians = {name: [statistics.median(column) for column in zip(*results[name])] for name in PROGRAMS}
    print(f"Medians of {rounds} runs each; idle window {idle} s; own Xvfb 1280x1024x24 per run")
    row = "{:<16} {:>12} {:>10} {:>12} {:>12}"
    print(row.format("program", "visible ms", "RSS MiB", f"CPU ms/{idle}s", "vol. csw/s"))
    for name in PROGRAMS:
        launch, rss, cpu, switches = medians[name]
        print(row.format(name, f"{launch:.0f}", f"{rss:.1f}", f"{cpu:.0f}", f"{switches:.2f}"))
    ratios = [f"{q / f:.2f}" if f else "n/a" for q, f in zip(medians["quindelo"], medians["floor"])]
    print(row.format("quindelo/floor", *ratios))


if __name__ == "__main__":
    main()
