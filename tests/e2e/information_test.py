#!/usr/bin/python3
"""Alt+I opens the "Informationen" box; while it is open the system-time
seconds keep moving behind it; Enter closes it and the program goes on."""

import time
import unittest

import driver


class Information(unittest.TestCase):
    def test_box_over_a_running_clock(self):
        driver.use_time_zone(driver.HALF_HOUR_ZONE)
        with driver.Session("information") as s:
            s.start_xvfb()
            s.start([driver.PROGRAM])
            s.focus(s.win)

            s.step('Alt+I opens a centred "Informationen" box')
            s.keys("alt+i")
            box = s.wait_window("^Informationen$")
            s.check_centred(box, 'the "Informationen" box')

            s.step("with the box open, the seconds row keeps showing the time")
            # The centred box covers the LED rows. A person would drag it aside
            # by its title bar; without a window manager there is none, so it
            # is moved directly.
            s.move(box, 0, 0)
            bx, by, bw, bh = s.geometry(box)
            if by + bh > s.client_geometry()[1]:
                s.fail(f"the box ({bw}x{bh} at {bx},{by}) still covers the main window")
            # The main window repaints what the box uncovered; its first tick
            # may not have come yet.
            first = s.check_clock_rows("open-1", seconds=3)
            time.sleep(1.5)
            if s.check_clock_rows("open-2") == first:
                s.fail(f"the seconds row shows {first} both times, 1.5 s apart")
            if not s.find_windows("^Informationen$"):
                s.fail('the "Informationen" box closed by itself')

            s.step("Enter closes the box; the main window stays")
            s.focus(box)
            s.keys("Return")
            s.wait_no_window("^Informationen$")
            s.check_running('after the "Informationen" box was closed')

            s.step("Alt+S ends the program with exit code 0")
            s.quit_alt_s()


if __name__ == "__main__":
    driver.main()
