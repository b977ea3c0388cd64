#!/usr/bin/python3
"""Real mouse clicks on the programmable LEDs: a click lights an LED and its
digit field follows, a fast double-click leaves an LED as it was, the
disabled hours LED of weight 32 ignores clicks, and Alt+A resets."""

import unittest

import driver


class Mouse(unittest.TestCase):
    def test_clicks_on_the_leds(self):
        with driver.Session("mouse") as s:
            s.start_xvfb()
            s.start([driver.PROGRAM])
            s.focus(s.win)

            s.step("typing 08 into the hours field gives the picture of the digits 08")
            s.type("08")
            minutes_at_00 = s.field(s.wait_rows("Prog", 8, 0, 0), "Prog", "Min")

            s.step("a click on the minutes LED of weight 8 lights it")
            s.click_led("Prog", "Min", 8)
            s.wait_rows("Prog", 8, 8, 0)

            s.step("the minutes field follows: it shows the same digits as the typed hours")
            minutes_at_08 = s.check_minutes_show_08(minutes_at_00)

            s.step("a fast double-click leaves a lit and a dark LED as they were")
            s.click_led("Prog", "Min", 8, repeat=2)
            s.click_led("Prog", "Sek", 2, repeat=2)
            # One more click, on another LED, shows that the double-clicks are
            # done with: events are handled in order.
            s.click_led("Prog", "Sek", 1)
            s.wait_rows("Prog", None, None, 1)
            shot = s.wait_rows("Prog", 8, 8, 1, seconds=0)
            if s.field(shot, "Prog", "Min") != minutes_at_08:
                s.fail(f"the minutes field changed after the double-click (screenshot {s.keep(shot, 'double.png')})")

            s.step("the hours LED of weight 32 ignores a click")
            s.click_led("Prog", "Std", 32)
            s.click_led("Prog", "Sek", 4)
            s.wait_rows("Prog", None, None, 5)
            s.wait_rows("Prog", 8, 8, 5, seconds=0)
            # Lit, it would make 40 hours and bring up the hours message.
            s.check_no_window("^Fehler$", "a click on the hours LED of weight 32")

            s.step("Alt+A darkens every programmable LED")
            s.keys("alt+a")
            s.wait_rows("Prog", 0, 0, 0)
            s.check_running("after Alt+A")

            s.step("Alt+S ends the program with exit code 0")
            s.quit_alt_s()


if __name__ == "__main__":
    driver.main()
