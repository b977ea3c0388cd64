#!/usr/bin/python3
"""The installer under Wine: /S installs silently into Program Files with a
Start-menu entry and an uninstall key holding what Windows' "Apps" list
reads; while Quindelo runs, from any folder, the installer and the
uninstaller refuse, change nothing and end with a non-zero exit code (with
its pages, the installer asks for Quindelo to be closed); once it has ended
they work; the entry starts the installed program; the registered silent
uninstall removes every file, the entry and the key, with exit code 0.

Usage: installer_test.py SETUP_EXE"""

import filecmp
import hashlib
import os
import shutil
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
                "UninstallString": f'"{DIR}\\uninstall.exe" _?={DIR}',
                "QuietUninstallString": f'"{DIR}\\uninstall.exe" /S _?={DIR}',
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

            def quiet_uninstall():
                """Runs the uninstall key's QuietUninstallString as Windows
                runs it; its exit code."""
                return s.run(["wine", s.PROBE, "run", self.reg_value(s, "QuietUninstallString")], seconds=120,
                             log="uninstall.log").returncode

            def installed_state():
                """What the installation is: its files' sums, the entry, the key."""
                sums = sorted((os.path.relpath(os.path.join(d, f), installed),
                               hashlib.md5(open(os.path.join(d, f), "rb").read()).hexdigest())
                              for d, _, files in os.walk(installed) for f in files)
                key = s.run(["wine", "reg", "query", KEY]).stdout.decode(errors="replace").replace("\r", "")
                return sums, os.path.isfile(shortcut), sorted(key.splitlines())

            # The installed program marked, so that any rewrite of it shows.
            with open(os.path.join(installed, "quindelo.exe"), "ab") as f:
                f.write(b"old program")
            before = installed_state()
            os.makedirs(os.path.join(s.prefix, "drive_c/Anderer Ordner"))
            shutil.copy(os.path.join(os.path.dirname(setup), "quindelo.exe"),
                        os.path.join(s.prefix, "drive_c/Anderer Ordner/quindelo.exe"))
            for where in ("C:\\Anderer Ordner\\quindelo.exe", f"{DIR}\\quindelo.exe"):
                s.step(f"while {where} runs, the silent installer and uninstaller refuse and change nothing")
                s.start([where])
                status = s.run(["wine", setup, "/S"], seconds=120, log="setup.log").returncode
                if status == 0:
                    s.fail("the installer ended with exit code 0 while Quindelo ran")
                if installed_state() != before:
                    s.fail("the installer changed the installation")
                s.check_running("after the installer")
                uninstall_status = quiet_uninstall()
                if uninstall_status == 0:
                    s.fail("the uninstaller ended with exit code 0 while Quindelo ran")
                if installed_state() != before:
                    s.fail("the uninstaller changed the installation")
                s.check_running("after the uninstaller")
                print(f"   exit codes: installer {status}, uninstaller {uninstall_status}")
                if where.startswith("C:\\Anderer Ordner"):
                    s.step("with its pages, the installer asks for Quindelo to be closed; Abbrechen ends it")
                    pages = s.spawn(["wine", setup], "setup-pages.log")
                    box = s.wait_window("^Installation von Quindelo", 60)
                    # The box, not the installer's first page (which has the same title).
                    w, h = s.outer_geometry(box)[2:]
                    if not (w < 450 and h < 200):
                        s.fail(f"the installer shows a {w}x{h} window, not the box "
                               f"(screenshot {s.keep(s.grab_screen(), 'still-running-box.png')})")
                    s.keys_to(box, "Escape")
                    status = pages.wait(30)
                    if status is None:
                        s.fail("the installer still runs 30 s after Abbrechen")
                    s.forget(pages)
                    if status == 0:
                        s.fail("the installer ended with exit code 0 after Abbrechen")
                    if installed_state() != before:
                        s.fail("the installer changed the installation after Abbrechen")
                s.quit_alt_s()

            s.step("once Quindelo has ended, the same command installs and ends with exit code 0")
            status = s.run(["wine", setup, "/S"], seconds=120, log="setup.log").returncode
            if status != 0:
                s.fail(f"the installer ended with exit code {status}")
            if not filecmp.cmp(os.path.join(installed, "quindelo.exe"),
                               os.path.join(os.path.dirname(setup), "quindelo.exe"), shallow=False):
                s.fail("the installed quindelo.exe is still the old one")

            s.step("the Start-menu entry starts the installed program")
            s.start(["start", "/wait", "C:\\ProgramData\\Microsoft\\Windows\\Start Menu\\Programs\\Quindelo.lnk"])
            # The first tick comes within a second of the window.
            s.check_clock_rows("started", seconds=3)
            s.quit_alt_s()

            s.step("the silent uninstaller ends with exit code 0 and removes every file, the entry and the key")
            status = quiet_uninstall()
            if status != 0:
                s.fail(f"the uninstaller ended with exit code {status}")
            if os.path.exists(os.path.join(installed, "quindelo.exe")):
                s.fail("the uninstaller ended with exit code 0 and left quindelo.exe")

            # A copy of it in the temporary folder removes the uninstaller
            # itself once it has ended.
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
