#!/usr/bin/python3
"""The installer under Wine: /S installs silently into Program Files with a
Start-menu entry and an uninstall key holding what Windows' "Apps" list
reads; the entry starts the installed program; the uninstaller, silent with
/S too, removes every file, the entry and the key.

Usage: installer_test.py SETUP_EXE"""

import filecmp
import os
import subprocess
import sys
import unittest

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "e2e"))
import driver  # noqa: E402

KEY = "HKLM\\Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Quindelo"
DIR = "C:\\Program Files\\Quindelo"


class Installer(unittest.TestCase):
    def reg_value(self, s, name):
        """The value's data in the uninstall key, or None."""
        query = s.run(["wine", "reg", "query", KEY, "/v", name])
        for line in query.stdout.decode(errors="replace").replace("\r", "").splitlines():
            parts = line.split(None, 2)
            if len(parts) == 3 and parts[0] == name:
                return parts[2]
        return None

    def test_install_start_uninstall(self):
        setup = driver.PROGRAM
        with driver.WineSession("installer") as s:
            if not os.path.isfile(setup):
                s.fail(f"no installer at {setup}")
            installed = os.path.join(s.prefix, "drive_c/Program Files/Quindelo")
            shortcut = os.path.join(s.prefix, "drive_c/ProgramData/Microsoft/Windows/Start Menu/Programs/Quindelo.lnk")

            s.step("/S installs without a window and ends with exit code 0")
            status = s.run(["wine", setup, "/S"], seconds=120, log="setup.log").returncode
            if status != 0:
                s.fail(f"the installer ended with exit code {status}")
            for name in ("quindelo.exe", "uninstall.exe", "LICENSE.txt", "README.md"):
                if not os.path.isfile(os.path.join(installed, name)):
                    s.fail(f"no {name} in {DIR}")
            if not filecmp.cmp(os.path.join(installed, "quindelo.exe"),
                               os.path.join(os.path.dirname(setup), "quindelo.exe"), shallow=False):
                s.fail("the installed quindelo.exe is not the one built")
            if not os.path.isfile(shortcut):
                s.fail("no Start-menu entry Quindelo.lnk")

            s.step("the uninstall key holds what Windows lists")
            wanted = {
                "DisplayName": "Quindelo",
                "DisplayVersion": "2.0",
                "Publisher": "Quindelo project",
                "DisplayIcon": f"{DIR}\\quindelo.exe,0",
                "UninstallString": f'"{DIR}\\uninstall.exe"',
                "QuietUninstallString": f'"{DIR}\\uninstall.exe" /S',
                "NoModify": "0x1",
                "NoRepair": "0x1",
            }
            for name, value in wanted.items():
                got = self.reg_value(s, name)
                if got != value:
                    s.fail(f'uninstall key: {name} is "{got}", not "{value}"')
            size = self.reg_value(s, "EstimatedSize")
            kib = int(subprocess.run(["du", "-sk", installed], stdout=subprocess.PIPE, check=True).stdout.split()[0])
            # In KiB; du counts whole blocks, the installer the files' bytes.
            if not size or not 0 < int(size, 0) <= kib < 2 * int(size, 0):
                s.fail(f'uninstall key: EstimatedSize is "{size}" KiB for {kib} KiB of files')

            s.step("the Start-menu entry starts the installed program")
            s.start(["start", "/wait", "C:\\ProgramData\\Microsoft\\Windows\\Start Menu\\Programs\\Quindelo.lnk"])
            # The first tick comes within a second of the window.
            s.check_clock_rows("started", seconds=3)
            s.quit_alt_s()

            s.step("the silent uninstaller removes every file, the entry and the key")
            if s.run(["wine", os.path.join(installed, "uninstall.exe"), "/S"], log="uninstall.log").returncode:
                s.fail("the uninstaller failed to start")

            # It copies itself to a temporary folder and goes on from there.
            def left():
                files = [p for p in (installed, shortcut) if os.path.exists(p)]
                return files + (["the uninstall key"] if s.run(["wine", "reg", "query", KEY]).returncode == 0 else [])

            for _ in driver.deadline_loop(60, 0.5):
                if not left():
                    break
            else:
                s.fail(f"60 s after the uninstaller: left behind: {left()}")


if __name__ == "__main__":
    driver.main()
