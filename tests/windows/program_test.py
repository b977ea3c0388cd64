#!/usr/bin/python3
"""The Windows program under Wine, driven from outside as a person would: it
appears centred by its frame with its title, ticks, shows its captions and
digits whole, refuses 75 and takes keys again after the box, reports "x" in
a box captioned after the program file, follows an LED click, has a German
context menu, and Alt+S ends it with exit code 0.

Usage: program_test.py QUINDELO_EXE"""

import os
import shutil
import sys
import time
import unittest

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "e2e"))
import driver  # noqa: E402
from driver import WINE_DESKTOP_H, WINE_DESKTOP_W  # noqa: E402


class Program(unittest.TestCase):
    def test_under_wine(self):
        with driver.WineSession("program") as s:
            if not os.path.isfile(driver.PROGRAM):
                s.fail(f"no program at {driver.PROGRAM}")
            # Copied as Windows users may find it, in capitals: the caption of
            # the error report still reads "Quindelo".
            shutil.copy(driver.PROGRAM, os.path.join(s.prefix, "drive_c/QUINDELO.EXE"))

            s.step("the window appears centred by its frame, with its title")
            s.start(["C:\\QUINDELO.EXE"])
            # Wine may still be placing it in the first moments after it shows.
            s.check_centred(s.win, "the window with its frame", screen=(WINE_DESKTOP_W, WINE_DESKTOP_H))
            # The frame is Windows' own, drawn by Wine in the desktop: side
            # borders and a title bar above. (The client's place and size are
            # checked by every LED and field read below, which go by them.)
            if not (s.frame_side > 0 and s.frame_top > s.frame_side + 10):
                s.fail(f"no Windows frame around the client: {s.frame_side} px at the sides, {s.frame_top} px above")

            s.step("the system-time LEDs show the local time, and a second later the next")
            # The first tick comes within a second of the window.
            first = s.check_clock_rows("tick-1", seconds=3)
            time.sleep(1.2)
            if s.check_clock_rows("tick-2") == first:
                s.fail(f"the seconds row still shows {first} 1.2 s later")

            s.step("in Wine's stand-in for Arial, both captions and all six digit fields fit")
            s.check_texts_fit(s.grab("fonts"))

            s.step('75 in the hours field brings up the "Fehler" box; Enter closes it')
            s.click_title_bar()
            s.type("75")
            box = s.wait_window("^Fehler$", 10)
            s.keys_to(box, "Return")
            s.wait_no_window("^Fehler$")
            s.wait_rows("Prog", 0, 0, 0)

            s.step("the keyboard works again: 12 lights 8 and 4")
            s.keys("BackSpace", "BackSpace")
            s.type("12")
            s.wait_rows("Prog", 12, 0, 0)

            s.step('the context menu is German: its A ("Ausschneiden") cuts the 12')
            s.keys("ctrl+a")
            shown = set(w.id for w in s.visible_windows())
            s.click(*s.field_point("Prog", "Std"), number=3)
            s.wait_new_window(shown, "the context menu")
            # In English the entry is "Cu&t" and no entry has the mnemonic A.
            s.keys("a")
            s.wait_rows("Prog", 0, 0, 0)

            s.step('"x" is reported in a box captioned after the program file')
            s.type("x")
            box = s.wait_window("^Quindelo$", 10)
            s.keys_to(box, "Return")
            s.wait_no_window("^Quindelo$")
            s.check_running("after the error report")

            s.step("a click on the minutes LED of weight 8 lights it, and its field shows 08")
            s.click_title_bar()
            s.keys("BackSpace", "BackSpace")
            s.type("08")
            minutes_at_00 = s.field(s.wait_rows("Prog", 8, 0, 0), "Prog", "Min")
            s.click_led("Prog", "Min", 8)
            s.wait_rows("Prog", 8, 8, 0)
            s.check_minutes_show_08(minutes_at_00)

            s.step("Alt+S ends the program, and wine returns its exit code 0")
            s.quit_alt_s()


if __name__ == "__main__":
    driver.main()
