#!/usr/bin/python3
"""Runs a window test on the xcb platform under an Xvfb of its own, for what
the offscreen platform does not have: X11's primary selection.

Usage: on_xvfb.py TEST [TEST ARGUMENT...]"""

import os
import subprocess
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "e2e"))
import driver  # noqa: E402

test = sys.argv[1:]
with driver.Session(f"xcb-{os.path.basename(test[0])}") as s:
    s.start_xvfb()
    s.step(f"{' '.join([os.path.basename(test[0])] + test[1:])} on xcb")
    if subprocess.run(test, env=dict(s.env, QT_QPA_PLATFORM="xcb")).returncode != 0:
        s.fail("the test failed")
print(f"PASS: {os.path.basename(test[0])} on xcb")
