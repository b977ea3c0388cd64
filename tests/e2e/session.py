"""The frame of every end-to-end test's session: a scratch folder, the
processes it starts and ends, its steps and failures, and the program's own
start and end. What a session can do beyond that (the display servers, the
buses, windows, input, the program's face, Wayland, Wine) is in the module
of each, and driver.py puts them together."""

import os
import shutil
import subprocess
import sys
import tempfile

from Xlib import error

from screen import TITLE_RE, Failure


class Process:
    """A process the session started; its output goes to LOG."""

    def __init__(self, argv, log, env=None, **popen):
        self.argv, self.log = argv, log
        out = open(log, "wb") if isinstance(log, str) else log
        self.popen = subprocess.Popen(argv, stdin=subprocess.DEVNULL, stdout=out, stderr=subprocess.STDOUT,
                                      env=env, **popen)
        if isinstance(log, str):
            out.close()
        self.pid = self.popen.pid

    def running(self):
        return self.popen.poll() is None

    def wait(self, seconds):
        """The exit code, or None if it still runs SECONDS later."""
        try:
            return self.popen.wait(seconds)
        except subprocess.TimeoutExpired:
            return None

    def stop(self):
        if self.running():
            self.popen.terminate()
            if self.wait(2) is None:
                self.popen.kill()
        self.popen.wait()


class SessionFrame:
    """The scratch folder, the processes and the program of one test."""

    def __init__(self, name):
        self.name = name
        self.dir = tempfile.mkdtemp(prefix=f"quindelo-e2e-{name}.", dir=os.environ.get("TMPDIR", "/tmp"))
        self.runtime = os.path.join(self.dir, "runtime")
        os.mkdir(self.runtime, 0o700)
        self.step_name = "setup"
        self.processes = []
        self.cleanups = []
        self.x = None
        self.xvfb = None
        self.app = None
        self.win = None
        self.geo = None
        self.shots = 0
        self.wl_client = None
        self.env = dict(os.environ)
        self.env.pop("WAYLAND_DISPLAY", None)
        # A session bus address, as every desktop has; without one libdbus
        # tries dbus-launch, and LeakSanitizer reports a leak inside libdbus.
        self.env.update(XDG_RUNTIME_DIR=self.runtime, DBUS_SESSION_BUS_ADDRESS=f"unix:path={self.runtime}/bus")

    # The session's frame: steps, failures, the end.

    def __enter__(self):
        try:
            self.setup()
        except BaseException:
            self.__exit__(*sys.exc_info())
            raise
        return self

    def setup(self):
        """What every session of a kind starts with."""

    def __exit__(self, kind, value, trace):
        kept = kind is not None or os.environ.get("E2E_KEEP")
        if kind is not None:
            print(f"FAIL [{self.step_name}]: {value}", file=sys.stderr)
            self._keep_evidence()
        for cleanup in reversed(self.cleanups):
            try:
                cleanup()
            except Exception as e:  # one failing end must not leave the others running
                print(f"cleanup: {e}", file=sys.stderr)
        if self.x:
            try:
                self.x.close()
            except error.ConnectionClosedError:
                pass
        for process in reversed(self.processes):
            process.stop()
        if kept:
            print(f"screenshots and logs kept in {self.dir}", file=sys.stderr)
        else:
            shutil.rmtree(self.dir, ignore_errors=True)
        return False

    def _keep_evidence(self):
        if self.x and self.xvfb and self.xvfb.running():
            try:
                self.grab_screen().save_png(os.path.join(self.dir, "failure.png"))
            except Exception as e:
                print(f"no screenshot: {e}", file=sys.stderr)
        log = os.path.join(self.dir, "app.log")
        if os.path.exists(log) and os.path.getsize(log):
            with open(log, errors="replace") as f:
                print("program output:\n" + "".join("  " + line for line in f), file=sys.stderr)

    def step(self, name):
        self.step_name = name
        print(f"== {name}", flush=True)

    def fail(self, message):
        raise Failure(message)

    def path(self, name):
        return os.path.join(self.dir, name)

    def spawn(self, argv, log, env=None, **popen):
        process = Process(argv, self.path(log) if isinstance(log, str) else log, env or self.env, **popen)
        self.processes.append(process)
        return process

    def forget(self, process):
        self.processes.remove(process)

    def read(self, name):
        with open(self.path(name), errors="replace") as f:
            return f.read()

    # The program.

    # What a kind of session does its own way at the program's start and end.
    START_SECONDS = 20
    QUIT_SECONDS = 5

    def launch_command(self, argv):
        """The command that runs the program ARGV."""
        return argv

    def launch_env(self, env):
        return dict(env or self.env, QT_QPA_PLATFORM="xcb")

    def main_geometry(self):
        """Where the main window's client area is, once it has shown."""
        return self.geometry(self.win)

    def give_keys(self, window):
        """Gives WINDOW the keyboard, as a person would."""
        self.focus(window)

    def start(self, argv, seconds=None, log="app.log", env=None, painted=True):
        """Starts the program (or a command that runs it) and waits for its
        visible main window and, unless PAINTED is off, for its face: a
        window is mapped before it is first painted, and on a busy machine
        the screen shows nothing of it for a while."""
        seconds = seconds or self.START_SECONDS
        self.app = self.spawn(self.launch_command(argv), log, env=self.launch_env(env))
        self.win = self.wait_window(TITLE_RE, seconds, "the main window")
        self.geo = self.main_geometry()
        if painted:
            self.wait_painted(seconds)
        return self.win

    def wait_exit(self, seconds):
        """The program's exit code, once it has ended within SECONDS."""
        status = self.app.wait(seconds)
        if status is None:
            self.fail(f"the program still runs {seconds} s later")
        self.forget(self.app)
        self.app = None
        return status

    def check_exit(self, seconds, after):
        status = self.wait_exit(seconds)
        if status != 0:
            self.fail(f"the program ended with exit code {status} {after}")

    def check_running(self, after):
        if not self.app or not self.app.running():
            self.fail(f"the program has ended: {after}")
        if not self.find_windows(TITLE_RE):
            self.fail(f"the main window is no longer visible: {after}")

    def keys_to(self, window, *keys):
        """Gives WINDOW the keyboard and presses KEYS there."""
        self.give_keys(window)
        self.keys(*keys)

    def quit_alt_s(self, seconds=None):
        """Alt+S on the main window ends the program with exit code 0."""
        self.keys_to(self.win, "alt+s")
        self.check_exit(seconds or self.QUIT_SECONDS, "after Alt+S")
