#!/usr/bin/python3
"""The arrow keys move the focus among the window's own controls and never get
stuck: from "Abbrechen", Left three times passes both group boxes to the
heading panel, which show no focus mark; Right three times comes back, and
Space then presses "Abbrechen", which darkens the hours typed before."""

import unittest

import driver


class ArrowKeys(unittest.TestCase):
    def test_round_trip_to_the_heading(self):
        with driver.Session("arrow-keys") as s:
            s.start_xvfb()
            s.start([driver.PROGRAM])
            s.focus(s.win)

            s.step('12 in the hours, then Tab three times to "Abbrechen"')
            s.type("12")
            s.wait_rows("Prog", 12, 0, 0)
            s.keys("Tab", "Tab", "Tab")

            s.step("Left three times and Right three times, then Space resets the hours")
            s.keys("Left", "Left", "Left", "Right", "Right", "Right", "space")
            s.wait_rows("Prog", 0, 0, 0)
            s.check_running('after "Abbrechen"')

            s.step("Alt+S ends the program with exit code 0")
            s.quit_alt_s()


if __name__ == "__main__":
    driver.main()
