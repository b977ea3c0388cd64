#!/usr/bin/python3
"""Local time under Wine: the system-time panel shows Windows' own local time
(GetLocalTime, which the tests' probe reads beside it), in a half-hour zone,
whatever TZ the program finds in its environment, and it follows a change
of Windows' zone within a tick or two, without a restart.

Wine 8 has no tzutil, and it takes Windows' zone at every reading from the
Unix side of the process: TZ, or else /etc/localtime. So the test runs in a
mount namespace of its own, where a zone file bound over /etc/localtime is
Windows' zone setting, and changing that binding changes the zone for every
Windows program of the prefix at once, as tzutil /s would on Windows.

Usage: local_time_test.py QUINDELO_EXE"""

import os
import shutil
import subprocess
import sys
import time
import unittest

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "e2e"))
import driver  # noqa: E402


def own_mounts():
    """Runs this test again in a mount namespace of its own: as root a plain
    one, otherwise one inside a user namespace."""
    if os.environ.get("QUINDELO_OWN_MOUNTS"):
        return
    os.environ["QUINDELO_OWN_MOUNTS"] = "1"
    for namespaces in (["--mount"], ["--user", "--map-root-user", "--mount"]):
        options = ["unshare", *namespaces, "--propagation", "private"]
        if subprocess.run([*options, "true"], stderr=subprocess.DEVNULL).returncode == 0:
            os.execvp("unshare", [*options, sys.executable, os.path.abspath(__file__), *sys.argv[1:]])
    sys.exit("FAIL: no mount namespace can be made here (as root it needs CAP_SYS_ADMIN, otherwise user "
             "namespaces), so Windows' zone cannot be changed under Wine")


def zone_abbreviation(env):
    return subprocess.run(["date", "+%Z"], env=env, stdout=subprocess.PIPE, text=True).stdout.strip()


class LocalTime(unittest.TestCase):
    def set_zone(self, s, zone):
        """Windows' zone, and the one this test's own clock goes by."""
        if subprocess.run(["mount", "--bind", f"/usr/share/zoneinfo/{zone}", "/etc/localtime"]).returncode:
            s.fail(f"could not bind {zone} over /etc/localtime")
        driver.use_time_zone(zone)
        without_tz = {k: v for k, v in os.environ.items() if k != "TZ"}
        if zone_abbreviation(without_tz) != zone_abbreviation(dict(os.environ, TZ=zone)):
            s.fail(f"the zone is {zone_abbreviation(without_tz)}, not {zone}'s")

    def check_windows_time(self, s):
        """GetLocalTime, read by the probe, is the zone's local time, so that
        the LEDs are checked against what Windows says."""
        windows = s.probe("localtime")
        # A minute may begin between the two readings.
        wanted = [time.strftime("%H:%M", time.localtime(time.time() - lag)) for lag in (0, 60)]
        if windows[:5] not in wanted:
            s.fail(f"GetLocalTime says {windows}, but it is {wanted[0]} in {time.strftime('%Z')}")
        print(f"   GetLocalTime: {windows}; here: {time.strftime('%T %Z')}")

    def test_windows_local_time(self):
        os.environ.pop("TZ", None)
        time.tzset()
        with driver.WineSession("local-time") as s:
            if not os.path.isfile(driver.PROGRAM):
                s.fail(f"no program at {driver.PROGRAM}")
            shutil.copy(driver.PROGRAM, os.path.join(s.prefix, "drive_c/quindelo.exe"))

            s.step("in India's zone (UTC+5:30), with no TZ, the LEDs show Windows' local time")
            self.set_zone(s, "Asia/Kolkata")
            self.check_windows_time(s)
            s.start(["C:\\quindelo.exe"])
            # The first tick comes within a second of the window.
            s.check_clock_rows("kolkata", seconds=3)

            s.step("Windows' zone becomes St. John's (UTC-3:30 or -2:30): the running program follows")
            self.set_zone(s, "America/St_Johns")
            self.check_windows_time(s)
            # At the next tick as a rule; under load Wine has once given the
            # old zone for one tick more.
            s.check_clock_rows("st-johns", seconds=5)
            s.quit_alt_s()

            for zone in ("Asia/Kolkata", "CCC-5:30"):
                s.step(f"started with TZ={zone} in its environment, it still shows Windows' zone, St. John's")
                # In the user's environment variables, as a Unix tool kit for
                # Windows sets it, and so for Windows programs only: Wine's
                # zone stays as it is.
                if s.run(["wine", "reg", "add", "HKCU\\Environment", "/v", "TZ", "/d", zone, "/f"]).returncode:
                    s.fail("could not set TZ")
                echoed = s.run(["wine", "cmd", "/c", "echo %TZ%"]).stdout.decode(errors="replace").strip()
                if echoed != zone:
                    s.fail(f"TZ is not {zone} for Windows programs but {echoed}")
                s.start(["C:\\quindelo.exe"])
                self.check_windows_time(s)
                s.check_clock_rows("tz", seconds=3)
                s.quit_alt_s()
            if s.run(["wine", "reg", "delete", "HKCU\\Environment", "/v", "TZ", "/f"]).returncode:
                s.fail("could not remove TZ")

            s.step("with TZ=Asia/Kolkata for Wine too, Windows' zone is India's, and so are the LEDs")
            s.env["TZ"] = "Asia/Kolkata"
            driver.use_time_zone("Asia/Kolkata")
            self.check_windows_time(s)
            s.start(["C:\\quindelo.exe"])
            s.check_clock_rows("wine-tz", seconds=3)
            s.quit_alt_s()


if __name__ == "__main__":
    own_mounts()
    driver.main()
