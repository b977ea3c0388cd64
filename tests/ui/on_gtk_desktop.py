#!/usr/bin/python3
"""Runs a window test on xcb under an Xvfb of its own, on a GTK desktop (Qt's
GTK theme) whose caret blinks every 1234 ms, a value that neither Qt nor the
program holds: a flash time given back as the desktop's must be that one.

Usage: on_gtk_desktop.py TEST [TEST ARGUMENT...]"""

import os
import subprocess
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "e2e"))
import driver  # noqa: E402

BLINK_MS = 1234

test = sys.argv[1:]
with driver.Session(f"gtk-{os.path.basename(test[0])}") as s:
    s.start_xvfb()
    s.step(f"a GTK desktop whose caret blinks every {BLINK_MS} ms")
    config = s.path("config")
    os.makedirs(os.path.join(config, "gtk-3.0"))
    with open(os.path.join(config, "gtk-3.0", "settings.ini"), "w") as f:
        f.write(f"[Settings]\ngtk-cursor-blink-time={BLINK_MS}\n")

    s.step(f"{' '.join([os.path.basename(test[0])] + test[1:])} on it")
    # GTK's own accessibility bridge, which no Qt window uses, stays out: its
    # start leaks two strings, which fails the LeakSanitizer build. On Debian 13
    # GTK's theme also keeps fontconfig's and Mesa's GLX allocations to the end,
    # which LeakSanitizer reports as leaks; this run is about the flash time,
    # and the same test binary is leak-checked on the offscreen platform.
    env = dict(s.env, QT_QPA_PLATFORM="xcb", QT_QPA_PLATFORMTHEME="gtk3", XDG_CONFIG_HOME=config, NO_AT_BRIDGE="1")
    asan = env.get("ASAN_OPTIONS")
    env["ASAN_OPTIONS"] = (asan + ":" if asan else "") + "detect_leaks=0"
    run = subprocess.run(test, env=env, stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True)
    print(run.stdout, end="")
    if run.returncode != 0:
        s.fail("the test failed")
    # Without Qt's GTK theme Qt falls back to its own 1000 ms, and the run proves less.
    if f"the desktop's flash time: {BLINK_MS} ms" not in run.stdout:
        s.fail("Qt did not take the GTK desktop's blink time; install the Debian package qt6-gtk-platformtheme")
print(f"PASS: {os.path.basename(test[0])} on a GTK desktop")
