"""The display servers of a session on X: an Xvfb of its own and, if the
test asks for one, a window manager (openbox)."""

import os
import select
import time

from Xlib import Xatom, display

from screen import deadline_loop

SCREEN_W, SCREEN_H = 1280, 1024


class Displays:
    """Starts the session's X server and window manager."""

    def start_xvfb(self, width=SCREEN_W, height=SCREEN_H):
        """An Xvfb on the first free display, answering; with -displayfd the
        server picks the number itself, so parallel runs do not collide. A
        number just given up by a departing server can still be refused by
        its lock a moment after the new one answered; then it is tried again."""
        attempts = []
        for _ in range(5):
            if self._try_xvfb(width, height):
                return
            with open(self.path("xvfb.log"), errors="replace") as f:
                attempts.append(f.read())
            self.forget(self.xvfb)
            self.xvfb.stop()
            self.xvfb = None
        self.fail(f"no Xvfb came up in 5 tries; last log: {attempts[-1]}")

    def _try_xvfb(self, width, height):
        read_end, write_end = os.pipe()
        self.xvfb = self.spawn(["Xvfb", "-displayfd", str(write_end), "-nolisten", "tcp",
                                "-screen", "0", f"{width}x{height}x24"], "xvfb.log", pass_fds=(write_end,))
        os.close(write_end)
        number = b""
        try:
            end = time.monotonic() + 10
            while not number.endswith(b"\n") and time.monotonic() < end:
                ready, _, _ = select.select([read_end], [], [], 0.2)
                if ready:
                    chunk = os.read(read_end, 16)
                    if not chunk:
                        break
                    number += chunk
                elif not self.xvfb.running():
                    break
        finally:
            os.close(read_end)
        if not number.strip():
            return False
        name = f":{number.strip().decode()}"
        try:
            self.x = display.Display(name)
        except Exception:
            return False
        # Still there a moment later: not refused by a departing server's lock.
        time.sleep(0.3)
        try:
            self.x.get_input_focus()
        except Exception:
            self.x = None
            return False
        if not self.xvfb.running():
            self.x = None
            return False
        self.x.set_error_handler(lambda *args: None)
        self.root = self.x.screen().root
        self.env["DISPLAY"] = name
        self.display_name = name
        return True

    def start_openbox(self):
        """openbox with its stock settings, once it has taken charge."""
        home = self.path("home")
        os.makedirs(home, exist_ok=True)
        # With many servers starting beside it, openbox now and then cannot
        # open a display that answers everyone else; it is started again.
        for _ in range(3):
            wm = self.spawn(["openbox", "--sm-disable"], "wm.log", env=dict(self.env, HOME=home))
            for _ in deadline_loop(10):
                if self.wm_name():
                    self.wm = wm
                    return
                if not wm.running():
                    break
            if wm.running():
                self.fail("openbox did not take charge of the screen within 10 s")
            self.forget(wm)
            time.sleep(0.2)
        with open(self.path("wm.log"), errors="replace") as f:
            self.fail(f"openbox did not start in 3 tries: {f.read()}")

    def wm_name(self):
        """The name of the window manager in charge, or None."""
        check = self.atom_property(self.root, "_NET_SUPPORTING_WM_CHECK", Xatom.WINDOW)
        if not check:
            return None
        child = self.x.create_resource_object("window", check[0])
        name = self.atom_property(child, "_NET_WM_NAME", self.atom("UTF8_STRING"))
        return bytes(name).decode() if name else None
