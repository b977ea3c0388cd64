#!/usr/bin/python3
"""Takes the README's picture: starts the built program on an Xvfb of its
own, lets the clock tick twice and writes the window's pixels to
docs/screenshot.png, or at another scale to docs/screenshot-<SCALE>x.png.
Builds nothing.

Usage: scripts/screenshot.py [PROGRAM [SCALE]]
       (default build/release/app/quindelo, scale 1)"""

import os
import sys
import time

root = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
sys.path.insert(0, os.path.join(root, "tests", "e2e"))
import driver  # noqa: E402

program = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else os.path.join(root, "build/release/app/quindelo"))
scale = sys.argv[2] if len(sys.argv) > 2 else "1"
picture = os.path.join(root, "docs", "screenshot.png" if scale == "1" else f"screenshot-{scale}x.png")
with driver.Session("screenshot") as s:
    if not os.access(program, os.X_OK):
        s.fail(f"no program at {program}; build it first, e.g. with scripts/run.sh")
    if scale != "1":
        s.env["QT_SCALE_FACTOR"] = scale
    s.start_xvfb()
    s.start([program], painted=False)
    s.wait_screen("the window's face drawn", lambda shot: driver.face_problem(shot, float(scale)), 20)
    s.step("screenshot")
    time.sleep(2.5)  # two ticks
    # Without a window manager the window has no frame: the picture is
    # exactly the client area, and the same pixels give the same file.
    shot = s.grab("window")
    os.makedirs(os.path.dirname(picture), exist_ok=True)
    shot.save_png(picture)
    s.quit_alt_s()
print(f"PASS: wrote {picture} ({shot.width}x{shot.height})")
