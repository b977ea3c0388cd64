#!/usr/bin/python3
"""Escape does not close the main window, neither from a digit field nor from
a button; Alt+S does, with exit code 0."""

import unittest

import driver


class Closing(unittest.TestCase):
    def test_escape_keeps_alt_s_closes(self):
        with driver.Session("closing") as s:
            s.start_xvfb()
            s.start([driver.PROGRAM])
            s.focus(s.win)

            s.step("Escape in the hours field leaves the window open")
            s.keys("Escape")
            # Keys are handled in order: once the 1 typed after Escape shows,
            # Escape has been handled too.
            s.type("1")
            s.wait_rows("Prog", 1, 0, 0)
            s.check_running("after Escape in the hours field")

            s.step("Escape on the Abbrechen button leaves the window open")
            # Hours, minutes, seconds, then the first button.
            s.keys("Tab", "Tab", "Tab", "Escape")
            # Space presses the focused Abbrechen: the reset shows that both keys arrived.
            s.keys("space")
            s.wait_rows("Prog", 0, 0, 0)
            s.check_running("after Escape on a button")

            s.step("Alt+S ends the program with exit code 0")
            s.quit_alt_s()


if __name__ == "__main__":
    driver.main()
