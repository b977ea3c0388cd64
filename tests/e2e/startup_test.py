#!/usr/bin/python3
"""Start-up: the window appears centred with its LEDs drawn as lit/dark cells,
the programmable panel starts dark, the keyboard is in the hours field, and
two seconds later the system-time LEDs show the local time of day."""

import time
import unittest

import driver


class Startup(unittest.TestCase):
    def test_first_seconds(self):
        driver.use_time_zone(driver.HALF_HOUR_ZONE)
        with driver.Session("startup") as s:
            s.start_xvfb()

            s.step("the window appears centred")
            s.move_pointer(0, 0)
            s.start([driver.PROGRAM], painted=False)
            size = s.geo[2:]
            if size != (driver.WIN_W, driver.WIN_H):
                s.fail(f"the window is {size[0]}x{size[1]}, not {driver.WIN_W}x{driver.WIN_H}")
            s.check_centred(s.win, "the main window")

            s.step("every LED is a cell with a white outline, the programmable ones dark")

            def judge(shot):
                problem = driver.face_problem(shot)
                if problem:
                    return problem
                for unit in driver.UNITS:
                    for i, weight in enumerate(driver.WEIGHTS):
                        x, y = s.led_origin("Prog", unit, i)
                        if shot.pixel(x + 10, y + 10) != driver.DARK:
                            return f"programmable LED {unit} {weight} is #{shot.pixel(x + 10, y + 10)}, not dark"
                return None

            s.wait_screen("every LED drawn, the programmable ones dark", judge, 20, "first")

            s.step("the keyboard is in the hours field at start, its text selected")
            # Without a window manager nothing hands the new window the focus
            # but the program itself; with the pointer off the window, keys
            # would go nowhere.
            s.wait_focus(s.win, "the main window")
            s.type("12")
            s.wait_rows("Prog", 12, 0, 0)

            s.step("after two seconds the system-time LEDs show the local time")
            time.sleep(2)
            s.check_clock_rows("clock-1")
            # A second reading a little later: the panel follows the clock, it
            # did not just happen to match once.
            time.sleep(1.5)
            s.check_clock_rows("clock-2")

            s.step("Alt+S ends the program with exit code 0")
            s.quit_alt_s()


if __name__ == "__main__":
    driver.main()
