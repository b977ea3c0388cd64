#!/usr/bin/python3
"""Natively on a Wayland compositor (weston), with Qt's own title bar: the
window appears and its seconds tick; its border cannot be dragged, and its
maximise button gives the controls at the top left of the whole output in
the window's colour and back, twice, with the border fixed again after each
restore; a refused value opens a box whose maximise button changes nothing;
neither frame can be dragged larger; the box closes, and Alt+S ends the
program with exit code 0. The faults were a protocol error and exit code 1
on the maximise button, and with Qt 6.8 a border that could be dragged."""

import time
import unittest

import driver
from driver import WESTON_H, WESTON_W, WIN_H, WIN_W, WL_FRAME_H, WL_FRAME_W


class Wayland(unittest.TestCase):
    def test_weston(self):
        with driver.WaylandSession("wayland") as s:
            s.start_xvfb()
            s.start_weston()

            s.step("the main window appears and its seconds tick")
            s.start_wayland(driver.PROGRAM)
            first = s.check_clock_rows("first")

            def ticked(shot):
                rows = s.read_rows(shot, "Akt", strict=False)
                return None if rows and rows[2] != first else s.rows_seen(shot, "Akt")

            s.wait_screen(f"the seconds moving on from {first}", ticked, 4, "tick")
            s.check_clock_rows("ticked")
            face = s.grab("face").pixel(4, 70)

            s.step("the border of the fresh window cannot be dragged")
            s.wl_check_fixed_border(s.wl_found, "the fresh main window")

            for round in ("first", "second"):
                s.step(f"maximise ({round} time): the controls at the top left of the whole output")
                s.wl_click_maximise(s.wl_found)
                s.wl_check_running("after maximise on the main window")
                s.wl_wait_size(WESTON_W, WESTON_H, 5)
                s.wl_main_window()
                s.wl_check_running("once maximised")
                s.check_clock_rows(f"maximised-{round}")

                def filled(shot):
                    if s.read_rows(shot, "Prog", strict=False) != (0, 0, 0):
                        return f"the exercise board shows {s.rows_seen(shot, 'Prog')}"
                    for x, y in ((shot.width - 10, shot.height - 10), (shot.width // 2, shot.height - 10)):
                        if shot.pixel(x, y) != face:
                            return f"the larger area shows #{shot.pixel(x, y)} at {x},{y}, not the window's #{face}"
                    return None

                s.wait_screen("the controls at the top left, the rest in the window's colour", filled, 5,
                              f"maximised-{round}")

                s.step(f"maximise again ({round} time): back to the fixed size and border")
                s.wl_click_maximise(s.wl_found)
                s.wl_check_running("after restoring the main window")
                s.wl_wait_size(WIN_W + WL_FRAME_W, WIN_H + WL_FRAME_H, 5)
                s.wl_main_window()
                s.check_clock_rows(f"restored-{round}")
                s.wl_check_fixed_border(s.wl_found, f"the main window restored the {round} time")

            s.step("a refused value opens a box; its maximise button changes nothing")
            # Out of the way first: the title bar dragged until little more
            # than the icon is left in the corner the searches leave out.
            x, y = s.wl_found[:2]
            s.wl_drag(x + 40, y + 15, WESTON_W - 30, WESTON_H - 15)
            s.wl_wait_found(False, "the main window did not move out of the way")
            s.type("75")
            s.keys("Tab")
            s.wl_wait_found(True, "no box appeared", 10)
            box = s.wl_wait_still("the box")
            print(f"   box at {box}")
            s.wl_click_maximise(box)
            s.wl_check_running("after maximise on the box")
            time.sleep(1)
            after = s.wl_find()
            if after != box:
                s.fail(f"the box is now {after}, not {box} (screenshot {s.keep(s.grab_screen(), 'box.png')})")
            s.wl_check_fixed_border(box, "the box")

            s.step("Enter closes the box")
            s.keys("Return")
            s.wl_wait_found(False, "the box is still open")
            s.wl_check_running("after the box closed")

            s.step("Alt+S ends the program with exit code 0")
            # Back into view by what is left of its title bar, and a click on
            # the heading makes it the active window.
            s.wl_drag(WESTON_W - 30, WESTON_H - 15, 400, 200)
            s.wl_wait_size(WIN_W + WL_FRAME_W, WIN_H + WL_FRAME_H, 5)
            s.wl_main_window()
            x, y = s.client_geometry()[:2]
            s.wl_click(x + 170, y + 30)
            time.sleep(0.5)
            s.keys("alt+s")
            s.check_exit(5, "after Alt+S")


if __name__ == "__main__":
    driver.main()
