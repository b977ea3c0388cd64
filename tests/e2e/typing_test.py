#!/usr/bin/python3
"""Typing into the programmable hours field: the LEDs follow each digit, an
hour out of range brings up the "Fehler" box, Enter closes it and the row
goes dark."""

import unittest

import driver


class Typing(unittest.TestCase):
    def test_hours_field(self):
        with driver.Session("typing") as s:
            s.start_xvfb()
            s.start([driver.PROGRAM])
            # The hours field has the focus at start, its "00" selected: typing replaces it.
            s.focus(s.win)

            s.step("typing 2 over the selected 00 lights only weight 2")
            s.type("2")
            s.wait_rows("Prog", 2, 0, 0)

            s.step("typing 4 after it lights 16 and 8")
            s.type("4")
            s.wait_rows("Prog", 24, 0, 0)
            s.check_no_window("^Fehler$", "24 is a valid hour")

            s.step("deleting both digits darkens the row without a message")
            s.keys("BackSpace", "BackSpace")
            s.wait_rows("Prog", 0, 0, 0)
            s.check_no_window("^Fehler$", "an empty field is the value 0")

            s.step("typing 7 lights 4, 2 and 1")
            s.type("7")
            s.wait_rows("Prog", 7, 0, 0)

            s.step('typing 5 after it brings up a centred "Fehler" box')
            s.type("5")
            box = s.wait_window("^Fehler$")
            s.check_centred(box, 'the "Fehler" box')
            s.check_running('while the "Fehler" box is open')

            s.step("Enter closes the box and the hours row is dark")
            # A window manager would hand the new box the focus; here the test does.
            s.focus(box)
            s.keys("Return")
            s.wait_no_window("^Fehler$")
            s.wait_rows("Prog", 0, 0, 0)
            s.check_running('after the "Fehler" box was closed')

            s.step("the field takes input again: 12 lights 8 and 4")
            s.focus(s.win)
            s.keys("BackSpace", "BackSpace")
            s.type("12")
            s.wait_rows("Prog", 12, 0, 0)

            s.step("Alt+S ends the program with exit code 0")
            s.quit_alt_s()


if __name__ == "__main__":
    driver.main()
