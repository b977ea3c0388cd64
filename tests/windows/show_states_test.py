#!/usr/bin/python3
"""The window's frame and show states under Wine's desktop, which draws
Windows' own title bars: the maximise button maximises the fixed-size window
with the controls at the top left, "start /max" starts it maximised,
"start /min" minimised without taking the activation, and "start" opens no
console window beside it.

Usage: show_states_test.py QUINDELO_EXE"""

import fnmatch
import os
import shutil
import sys
import unittest

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "e2e"))
import driver  # noqa: E402
from driver import WIN_H, WIN_W, WINE_DESKTOP_W  # noqa: E402


class ShowStates(unittest.TestCase):
    def check_maximised(self, s, what, name):
        """The window fills the desktop, its LEDs are where they belong in the
        client area's top left, and the rest is the window colour."""
        for _ in driver.deadline_loop(10, 0.2):
            w, h = s.outer_geometry(s.win)[2:]
            if w >= WINE_DESKTOP_W:
                break
        else:
            s.fail(f"{what}: the window is {w}x{h}, not maximised on the desktop")
        # Its face is read once it shows the time.
        s.check_clock_rows(f"{name}-clock", seconds=3)

        def filled(shot):
            if shot.width < WINE_DESKTOP_W:
                return f"the client area is only {shot.width} wide"
            if s.read_rows(shot, "Prog", strict=False) is None:
                return s.rows_seen(shot, "Prog")
            # The window colour beside the heading, and far right and low down.
            colours = [shot.pixel(4, 4), shot.pixel(WIN_W + 200, 100), shot.pixel(shot.width - 10, shot.height - 10)]
            if len(set(colours)) != 1:
                return f"the area beside the controls is #{colours[1]} / #{colours[2]}, not #{colours[0]}"
            return None

        s.wait_screen(f"{what}: the controls at the top left, the rest in the window colour", filled, 5, name)

    def test_show_states(self):
        with driver.WineSession("show-states") as s:
            if not os.path.isfile(driver.PROGRAM):
                s.fail(f"no program at {driver.PROGRAM}")
            shutil.copy(driver.PROGRAM, os.path.join(s.prefix, "drive_c/quindelo.exe"))

            s.step("the title bar's maximise button maximises the window")
            s.start(["C:\\quindelo.exe"])
            x, y, w, h = s.outer_geometry(s.win)
            # The buttons sit at the right end of the title bar: close, maximise, minimise.
            s.click(x + w - s.frame_side - 25, y + s.frame_top // 2 + 1)
            self.check_maximised(s, "after a click on the maximise button", "maximised")
            s.quit_alt_s()

            s.step("start /max: the window starts maximised")
            s.start(["start", "/wait", "/max", "C:\\quindelo.exe"])
            self.check_maximised(s, "started with start /max", "start-max")

            s.step("no window beside it, no console window")
            for window in s.windows():
                name = s.window_name(window)
                if name and name not in (driver.TITLE, "Default IME") and not fnmatch.fnmatch(name, "*Wine desktop"):
                    s.fail(f'a window "{name}" is open beside the program')
            s.quit_alt_s()

            s.step("start /min: the window starts minimised, and another window stays active")
            s.spawn(["wine", "notepad"], "notepad.log")
            notepad = s.wait_window("Notepad$", 60)
            s.click_title_bar(notepad)
            nx, ny = s.geometry(notepad)[:2]
            active_caption = s.grab_screen(nx + 60, ny + 8, 1, 1).pixel(0, 0)
            s.start(["start", "/wait", "/min", "C:\\quindelo.exe"], painted=False)
            for _ in driver.deadline_loop(5, 0.2):
                x, y, w, h = s.outer_geometry(s.win)
                if w < WIN_W and h < WIN_H:
                    break
            else:
                s.fail(f"the window is {w}x{h} at {x},{y}, not minimised")
            caption = s.grab_screen(nx + 60, ny + 8, 1, 1).pixel(0, 0)
            if caption != active_caption:
                s.fail(f"Notepad's title bar changed from #{active_caption} to #{caption}: "
                       "the program took the activation")


if __name__ == "__main__":
    driver.main()
