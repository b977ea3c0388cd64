#!/usr/bin/python3
"""Started without a graphical session, the program says in one German line
what is missing and what to set, and ends with exit code 1: no abort, no
advice to reinstall. Once with nothing set, once with an X display and once
with a Wayland display that are set but do not answer."""

import os
import random
import re
import subprocess
import unittest

import driver


class NoDisplay(unittest.TestCase):
    def free_display(self):
        """A display number without a server: no lock file, no socket."""
        while True:
            n = random.randrange(100, 1000)
            if not os.path.exists(f"/tmp/.X{n}-lock") and not os.path.exists(f"/tmp/.X11-unix/X{n}"):
                return n

    def test_without_a_session(self):
        n = self.free_display()
        cases = (
            ("neither DISPLAY nor WAYLAND_DISPLAY set", {}, "weder DISPLAY noch WAYLAND_DISPLAY ist gesetzt"),
            ("a DISPLAY nobody answers on", {"DISPLAY": f":{n}"}, f"antwortet nicht (DISPLAY=:{n})"),
            ("a WAYLAND_DISPLAY nobody answers on", {"WAYLAND_DISPLAY": "quindelo-none"},
             "antwortet nicht (WAYLAND_DISPLAY=quindelo-none)"),
        )
        with driver.Session("no-display") as s:
            if not os.access(driver.PROGRAM, os.X_OK):
                s.fail(f"no program at {driver.PROGRAM}")
            for name, settings, wanted in cases:
                s.step(name)
                env = {k: v for k, v in s.env.items() if k not in ("DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM")}
                env.update(settings)
                run = subprocess.run([driver.PROGRAM], env=env, stdin=subprocess.DEVNULL, stdout=subprocess.PIPE,
                                     stderr=subprocess.STDOUT, timeout=20)
                output = run.stdout.decode(errors="replace")
                with open(s.path("app.log"), "w") as log:
                    log.write(output)
                if run.returncode != 1:
                    s.fail(f"exit code {run.returncode}, wanted 1")
                if "reinstall" in output.lower():
                    s.fail("the output still advises to reinstall")
                last = output.rstrip("\n").split("\n")[-1]
                parts = ("kann nicht starten: ", wanted, "DISPLAY", "WAYLAND_DISPLAY", "setzen.")
                if not re.fullmatch(".*" + ".*".join(map(re.escape, parts)), last):
                    s.fail(f'the last line is "{last}", not one naming "{wanted}" and what to set')
                print(f"   {last}")


if __name__ == "__main__":
    driver.main()
