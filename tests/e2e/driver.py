"""Drives the real program from outside, as a person at a keyboard and mouse:
the one module every end-to-end test imports.

One Session per test: a scratch folder, the servers the test asks for (an
Xvfb of its own, openbox, weston, a session bus with AT-SPI's bus, a Wine
prefix), the program, and every process it started, ended when the session
ends. Keys and buttons go through XTEST; geometry and pixels come straight
from the X server.

Each of a session's jobs is a module of its own, put together here:
session.py (the scratch folder, processes, steps, the program's start and
end), displays.py (Xvfb, openbox), buses.py (D-Bus, AT-SPI), xwindows.py
(windows, focus, screenshots and the wait on them), xinput.py (keys and
buttons), face.py (the LEDs, the clock, the fields, the layout's measures),
wayland.py (weston) and wine.py (Wine); screen.py holds the window's layout
and pictures, shared with the browser tests.

On a failure the session keeps a screenshot of the whole screen and the
program's output in its folder and prints where; E2E_KEEP=1 keeps it always.
"""

import os
import signal
import sys
import time
import unittest

from buses import Buses
from displays import SCREEN_H, SCREEN_W, Displays  # noqa: F401 (the tests take these from here)
from face import Face
from screen import (  # noqa: F401
    TITLE,
    TITLE_RE,
    WIN_W,
    WIN_H,
    LIT,
    DARK,
    OUTLINE,
    PANELS,
    WEIGHTS,
    LED_LEFTS,
    LED_TOPS,
    UNITS,
    FIELD_LEFTS,
    FIELD_TOP,
    FIELD_W,
    FIELD_H,
    Failure,
    Image,
    deadline_loop as _deadline_loop,
    face_problem,
)
from session import Process, SessionFrame  # noqa: F401
from wayland import (  # noqa: F401
    WESTON_BG,
    WESTON_H,
    WESTON_W,
    WL_CORNER,
    WL_FRAME_H,
    WL_FRAME_W,
    WL_LEFT,
    WL_TOP,
    Weston,
)
from wine import WINE_DESKTOP_H, WINE_DESKTOP_W, WINE_ENV, Wine, wine_template  # noqa: F401
from xinput import XInput
from xwindows import POLL, XWindows


# A zone half an hour off UTC, so that showing UTC or a whole-hour error
# shows as a wrong reading of the system time.
HALF_HOUR_ZONE = "<+0530>-05:30"


def use_time_zone(zone):
    """The test and every program it starts from now on keep time in ZONE."""
    os.environ["TZ"] = zone
    time.tzset()


def deadline_loop(seconds, interval=POLL):
    """Yields until SECONDS have passed, at least once, pausing between."""
    return _deadline_loop(seconds, interval)


class Session(SessionFrame, Displays, Buses, XWindows, XInput, Face):
    """The servers, the program and the scratch folder of one test, on X."""


class WaylandSession(Weston, Session):
    """weston inside the session's Xvfb, and the program on it natively."""


class WineSession(Wine, Session):
    """The Windows program under Wine in the session's Xvfb."""


def main():
    """Runs the test file's cases with the program named on the command line
    in PROGRAM (the driver's module attribute)."""
    global PROGRAM
    if len(sys.argv) < 2:
        sys.exit(f"usage: {sys.argv[0]} PROGRAM")
    PROGRAM = sys.argv[1]
    # Ended from outside (a time limit), a test still ends what it started.
    signal.signal(signal.SIGTERM, lambda *_: sys.exit("ended by SIGTERM"))
    unittest.main(argv=sys.argv[:1], verbosity=2)


PROGRAM = None
