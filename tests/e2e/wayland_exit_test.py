#!/usr/bin/python3
"""Natively on weston, the program ends every time it is told to: fifteen
starts, each ended with Alt+S, each gone within 5 s with exit code 0. Qt's
own Wayland teardown could hang for good when its event threads were slow
to run; all of the program's threads share one CPU with a busy loop here,
so that they are, and the hang then showed in every third to tenth exit."""

import os
import subprocess
import time
import unittest

import driver


class WaylandExit(unittest.TestCase):
    def test_fifteen_exits_on_one_busy_cpu(self):
        with driver.WaylandSession("wayland-exit") as s:
            s.start_xvfb()
            s.start_weston()
            cpu = min(os.sched_getaffinity(0))
            s.spawn(["taskset", "-c", str(cpu), "sh", "-c", "while :; do :; done"], "busy.log")

            for round in range(1, 16):
                s.step(f"start {round}, ended with Alt+S")
                s.start_wayland(driver.PROGRAM)
                pin = subprocess.run(["taskset", "-a", "-p", "-c", str(cpu), str(s.app.pid)],
                                     stdout=subprocess.DEVNULL, stderr=subprocess.STDOUT)
                if pin.returncode != 0:
                    s.fail(f"could not pin the program to CPU {cpu}")
                # A click on the heading makes it the active window.
                x, y = s.client_geometry()[:2]
                s.wl_click(x + 170, y + 30)
                time.sleep(0.3)
                s.keys("alt+s")
                s.check_exit(5, "after Alt+S")
                # Until weston has taken the window away, the next one is not found alone.
                s.wl_wait_found(False, "the window is still on screen")


if __name__ == "__main__":
    driver.main()
