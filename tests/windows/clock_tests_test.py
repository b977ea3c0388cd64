#!/usr/bin/python3
"""The clock tests, cross-built as a Windows program, run under Wine: the
core's rules checked on the Windows C runtime.

Usage: clock_tests_test.py CLOCK_TESTS_EXE"""

import os
import re
import sys
import unittest

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "e2e"))
import driver  # noqa: E402


class ClockTests(unittest.TestCase):
    def test_under_wine(self):
        with driver.WineSession("clock-tests") as s:
            if not os.path.isfile(driver.PROGRAM):
                s.fail(f"no clock tests at {driver.PROGRAM}")
            s.step("every clock test passes as a Windows program")
            run = s.run(["wine", driver.PROGRAM, "--gtest_brief=1"], log="gtest.log")
            output = s.read("gtest.log")
            print("".join(f"   {line}\n" for line in output.splitlines()[-5:]))
            if not re.search(r"tests? from .* test suites? ran", output):
                s.fail(f"no GoogleTest summary: {output[-2000:]}")
            if run.returncode != 0:
                failed = [line for line in output.splitlines() if "FAILED" in line]
                s.fail(f"the clock tests ended with exit code {run.returncode}: {failed}")


if __name__ == "__main__":
    driver.main()
