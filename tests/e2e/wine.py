"""Wine: a prefix made once as a template, and the Windows program in a
copy of it in the session's Xvfb."""

import glob
import os
import re
import shutil
import subprocess
import time

from screen import TITLE_RE, WIN_W, WIN_H, Failure

WINE_DESKTOP_W, WINE_DESKTOP_H = 1280, 1000
WINE_REGISTRY = f"""Windows Registry Editor Version 5.00

[HKEY_CURRENT_USER\\Software\\Wine\\Explorer]
"Desktop"="Default"

[HKEY_CURRENT_USER\\Software\\Wine\\Explorer\\Desktops]
"Default"="{WINE_DESKTOP_W}x{WINE_DESKTOP_H}"

[HKEY_CURRENT_USER\\Software\\Wine\\Fonts\\Replacements]
"Arial"="Liberation Sans"
"""
WINE_ENV = {
    "WINEDEBUG": "-all",
    # No Mono or Gecko installer, no debugger box; and no menu entries or
    # file associations written into the host's desktop by the installer.
    "WINEDLLOVERRIDES": "mscoree,mshtml=;winedbg.exe=d;winemenubuilder.exe=d",
    "WINEARCH": "win64",
}


def wine_template(prefix):
    """Makes a Wine prefix at PREFIX, unless one is there: Wine's virtual
    desktop (so that windows get Windows' own title bar, system menu and
    buttons), Wine's fonts and an Arial."""
    if os.path.exists(os.path.join(prefix, "quindelo-template")):
        return
    shutil.rmtree(prefix, ignore_errors=True)
    os.makedirs(prefix)
    env = dict(os.environ, WINEPREFIX=prefix, **WINE_ENV)
    with open(prefix + ".log", "wb") as log:
        def run(*argv):
            if subprocess.run(argv, env=env, stdin=subprocess.DEVNULL, stdout=log, stderr=subprocess.STDOUT).returncode:
                raise Failure(f"{argv[0]} {argv[1]} failed; see {prefix}.log")

        run("wineboot", "-i")
        # Debian's Wine does not find its own fonts (Tahoma's stand-in, the
        # system and symbol fonts) unless they are in the prefix.
        for font in glob.glob("/usr/share/wine/fonts/*"):
            shutil.copy(font, os.path.join(prefix, "drive_c/windows/Fonts"))
        with open(os.path.join(prefix, "quindelo.reg"), "w") as f:
            f.write(WINE_REGISTRY)
        run("wine", "regedit", "/S", os.path.join(prefix, "quindelo.reg"))
        # A fresh prefix is Windows 7, which the program is not made for.
        run("wine", "winecfg", "/v", "win10")
        run("wineserver", "-w")
    open(os.path.join(prefix, "quindelo-template"), "w").close()


class Wine:
    """The Windows program under Wine in the session's Xvfb, in a prefix of
    the session's own copied from $QUINDELO_WINE_TEMPLATE (made there if
    missing). In the virtual desktop every Windows top-level window is an X
    window of its own, its frame drawn by Wine inside it. The prefix is
    Windows 10, the oldest Windows the program is made for; with
    QUINDELO_WINE_WINDOWS=11 it is Windows 11. $QUINDELO_WINE_PROBE names the
    tests' probe, windowsprobe.exe (by default the one build-windows.sh leaves)."""

    PROBE = os.environ.get("QUINDELO_WINE_PROBE") or os.path.join(
        os.path.dirname(os.path.abspath(__file__)), "..", "..",
        "build/windows/clock-tests/tests/windows/probe/windowsprobe.exe")

    def setup(self):
        self.start_xvfb()
        template = os.environ.get("QUINDELO_WINE_TEMPLATE") or self.path("template")
        wine_template(template)
        self.prefix = self.path("prefix")
        shutil.copytree(template, self.prefix, symlinks=True)
        self.env.update(WINE_ENV, WINEPREFIX=self.prefix)
        self.frame_side = self.frame_top = None
        # One server for the whole session: a program started while the
        # server of the one before is still shutting down can hang silently.
        # It stays in the background: its output goes to a file, not to a
        # pipe that would never end.
        if self.run(["wineserver", "-p"], log="wineserver.log").returncode:
            self.fail("wineserver did not start")
        self.cleanups.append(lambda: self.run(["wineserver", "-k"]))
        self.set_windows(os.environ.get("QUINDELO_WINE_WINDOWS", "10"))

    def set_windows(self, windows):
        """Makes the prefix that Windows (10 or 11) and checks that a program
        made for Windows 10 and 11 is told so. Wine 8's winecfg knows no
        Windows 11; Windows 11 is Windows 10 with build 22000."""
        if windows not in ("10", "11"):
            self.fail(f"no such Windows for the tests: {windows}")
        if windows == "11":
            for value in ("CurrentBuild", "CurrentBuildNumber"):
                if self.run(["wine", "reg", "add", "HKLM\\Software\\Microsoft\\Windows NT\\CurrentVersion",
                             "/v", value, "/d", "22000", "/f"]).returncode:
                    self.fail(f"could not set {value} in the registry")
        version = self.probe("version")
        print(f"   Windows {version} (GetVersionEx)")
        if not re.fullmatch(r"10\.0\.1\d{4}" if windows == "10" else r"10\.0\.22000", version):
            self.fail(f"GetVersionEx says {version}, not Windows {windows}")

    def probe(self, *argv):
        """What the tests' probe answers, as a Windows program with the
        program's manifest asks Windows."""
        if not os.path.isfile(self.PROBE):
            self.fail(f"no probe at {self.PROBE}")
        run = self.run(["wine", self.PROBE, *argv], log="probe.log")
        answer = run.stdout.decode(errors="replace").replace("\r", "").strip()
        # An empty answer was seen once, with nothing in the log: the exit
        # code tells whether the probe ran at all.
        if run.returncode or not answer:
            self.fail(f"the probe ({' '.join(argv)}) answered {answer!r} with exit code {run.returncode}")
        return answer

    def run(self, argv, seconds=None, log="run.log"):
        """Runs a command in the prefix to its end; its output in the
        result's stdout (bytes), and in the session folder's LOG. A file, not
        a pipe: Wine's services, started by the first command, outlive it
        and would hold a pipe open for ever."""
        with open(self.path(log), "w+b") as out:
            run = subprocess.run(argv, env=self.env, stdin=subprocess.DEVNULL, stdout=out,
                                 stderr=subprocess.STDOUT, timeout=seconds)
            out.seek(0)
            run.stdout = out.read()
        return run

    # Wine's first window takes its time: a prefix's services start with it.
    START_SECONDS = 60
    QUIT_SECONDS = 10

    def launch_command(self, argv):
        """The command under wine (its exit code is wine's)."""
        return ["wine", *argv]

    def launch_env(self, env):
        return env

    def main_geometry(self):
        return self.client_geometry()

    def give_keys(self, window):
        """Windows gives the keys to its active window: a click on the
        title bar makes it that."""
        self.click_title_bar(window)

    def wait_window(self, title_re, seconds=30, what=None):
        return super().wait_window(title_re, seconds, what)

    def outer_geometry(self, window):
        """The window with its frame, as Wine places it in the desktop."""
        return self.geometry(window)

    def client_geometry(self):
        """The main window's client area: its X window is the whole Windows
        window. The frame's widths, taken when the window first shows at its
        own size, are the same when it is maximised (Windows then moves the
        side borders off the screen)."""
        x, y, w, h = self.geometry(self.win)
        if self.frame_side is None:
            self.frame_side = (w - WIN_W) // 2
            self.frame_top = h - WIN_H - self.frame_side
        return x + self.frame_side, y + self.frame_top, w - 2 * self.frame_side, h - self.frame_top - self.frame_side

    def click_title_bar(self, window=None):
        """A click on the window's title bar (the main window's by default)
        makes it Windows' active window, which gets the keys."""
        x, y, w, h = self.outer_geometry(window or self.win)
        self.click(x + 40, y + self.frame_top // 2 + 1)
        time.sleep(0.3)
