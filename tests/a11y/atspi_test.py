#!/usr/bin/python3
"""The program as a screen reader meets it: on an X server, a session bus and
an accessibility bus of this test's own, asked by a real AT-SPI client
(pyatspi) through atspi_client.py."""

import os
import subprocess
import sys
import unittest

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "e2e"))
import driver  # noqa: E402


class ScreenReader(unittest.TestCase):
    def test_answers(self):
        with driver.Session("atspi") as s:
            s.start_xvfb()

            s.step("a session bus and an accessibility bus of this test's own")
            # At the address the program is given.
            s.start_buses()

            s.step("the program, its accessibility always on")
            s.env["QT_LINUX_ACCESSIBILITY_ALWAYS_ON"] = "1"
            s.start([driver.PROGRAM])
            s.focus(s.win)

            s.step("the cases, each under its own time limit")
            client = os.path.join(os.path.dirname(os.path.abspath(__file__)), "atspi_client.py")
            if subprocess.run([sys.executable, client, str(s.app.pid)], env=s.env).returncode != 0:
                s.fail("a screen reader meets the faults above")
            s.check_running("after the screen reader's questions")


if __name__ == "__main__":
    driver.main()
