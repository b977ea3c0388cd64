#!/usr/bin/python3
"""How long after each true second boundary the system-time panel's seconds
change on screen, read from the pixels of the seconds LED row under an Xvfb
of its own (no window manager).

Usage: bench/lag.py QUINDELO_BINARY SECONDSLAG_BINARY [seconds=60]

Prints one line: transitions, median, 90th percentile and worst lag in ms,
skipped and repeated seconds. Needs the Debian packages of the end-to-end
tests (xvfb, python3-xlib)."""

import os
import subprocess
import sys
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests", "e2e"))
import driver  # noqa: E402

if not 3 <= len(sys.argv) <= 4:
    sys.exit(f"usage: {sys.argv[0]} QUINDELO_BINARY SECONDSLAG_BINARY [seconds=60]")
program, tool = sys.argv[1:3]
duration = sys.argv[3] if len(sys.argv) > 3 else "60"
if not os.access(tool, os.X_OK):
    sys.exit(f"{sys.argv[0]}: not an executable: {tool}")
with driver.Session("lag") as s:
    s.start_xvfb()
    s.step("start the program")
    s.start([program])
    # The first tick comes within one interval; past it the row changes each second.
    time.sleep(2)

    s.step(f"read the seconds LEDs for {duration} s")
    x, y = s.client_geometry()[:2]
    centres = [s.led_origin("Akt", "Sek", i) for i in range(6)]
    xs = [str(x + cx + 10) for cx, _ in centres]
    if subprocess.run([tool, duration, str(y + centres[0][1] + 10), *xs], env=s.env).returncode:
        s.fail("secondslag failed")
    s.check_running("after the measurement")
    s.quit_alt_s()
