#!/usr/bin/python3
"""The keyboard comes back to the main window after every message box, with
nothing but the keyboard: 75 in the hours brings up "Fehler", Enter closes
it; Tab and "-" then reach the minutes field, whose error report is closed
with Enter as well, and so is the information box after Alt+I; Alt+S ends
the program. First without a window manager, where nobody but the program
hands the keyboard back when a box goes, then the same under openbox."""

import os
import re
import unittest

import driver


class KeyboardAfterBox(unittest.TestCase):
    def keyboard_only(self, s, setup):
        """The whole run, every key sent to wherever X's focus is."""

        def close_box(title_re, what):
            box = s.wait_window(title_re)
            s.wait_focus(box, f"the {what}")
            s.keys("Return")
            s.wait_no_window(title_re)
            s.wait_focus(s.win, f"the main window after the {what} closed")

        # The error report's caption: the program file's name, as the title rule makes it.
        stem = os.path.basename(driver.PROGRAM).split(".")[0]
        report_title = "^" + re.escape(stem[:1] + stem[1:].lower()) + "$"

        s.step(f'{setup}: 75 in the hours, Enter closes "Fehler"')
        s.start([driver.PROGRAM])
        s.focus(s.win)
        s.type("75")
        close_box("^Fehler$", '"Fehler" box')
        s.wait_rows("Prog", 0, 0, 0)

        s.step(f'{setup}: Tab and "-" reach the minutes field and its error report')
        s.keys("Tab", "minus")
        close_box(report_title, "error report")
        # The minutes field shows the "-" it was given, the seconds field its "00".
        def judge(shot):
            if s.field(shot, "Prog", "Min") == s.field(shot, "Prog", "Sek"):
                return 'the minutes field looks like the seconds field\'s "00"'
            return None

        s.wait_screen('the minutes field showing its "-"', judge, 5, "after-report")

        s.step(f'{setup}: Alt+I, and Enter closes "Informationen"')
        s.keys("alt+i")
        close_box("^Informationen$", '"Informationen" box')

        s.step(f"{setup}: Alt+S ends the program with exit code 0")
        # Straight to wherever the focus is: no helper hands it to the window first.
        s.keys("alt+s")
        s.check_exit(5, "after Alt+S")

    def test_without_and_with_a_window_manager(self):
        with driver.Session("keyboard-after-box") as s:
            s.start_xvfb()
            self.keyboard_only(s, "no window manager")
            s.start_openbox()
            self.keyboard_only(s, "openbox")


if __name__ == "__main__":
    driver.main()
