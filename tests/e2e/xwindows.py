"""The windows on the session's X server and their pictures: the window
tree, titles, geometry and frames, the focus and the active window, and
screenshots straight from the X server, with the one wait every check of
the screen goes through."""

import os
import re
import time

from Xlib import X, Xatom, error

from displays import SCREEN_W, SCREEN_H
from screen import Image, deadline_loop, face_problem, wait_for_picture

POLL = 0.1


class XWindows:
    def atom(self, name):
        return self.x.intern_atom(name)

    def atom_property(self, window, name, kind=X.AnyPropertyType):
        try:
            prop = window.get_full_property(self.atom(name), kind)
        except error.XError:
            return None
        return prop.value if prop else None

    def window_name(self, window):
        for name, kind in (("_NET_WM_NAME", self.atom("UTF8_STRING")), ("WM_NAME", X.AnyPropertyType)):
            value = self.atom_property(window, name, kind)
            if value:
                return bytes(value).decode(errors="replace")
        return None

    def windows(self, window=None):
        """Every window in the tree below WINDOW (the root)."""
        try:
            children = (window or self.root).query_tree().children
        except error.XError:
            return
        for child in children:
            yield child
            yield from self.windows(child)

    def visible_windows(self):
        for window in self.windows():
            try:
                if window.get_attributes().map_state == X.IsViewable:
                    yield window
            except error.XError:
                continue

    def wait_new_window(self, shown, what, seconds=10):
        """Waits for a visible window whose id is not in SHOWN (a popup)."""
        for _ in deadline_loop(seconds):
            new = [w for w in self.visible_windows() if w.id not in shown]
            if new:
                return new[0]
        self.fail(f"{what} did not appear within {seconds} s")

    def find_windows(self, title_re):
        """The visible windows whose title matches."""
        found = []
        pattern = re.compile(title_re)
        for window in self.windows():
            try:
                if window.get_attributes().map_state != X.IsViewable:
                    continue
            except error.XError:
                continue
            name = self.window_name(window)
            if name is not None and pattern.search(name):
                found.append(window)
        return found

    def wait_window(self, title_re, seconds=10, what=None):
        for _ in deadline_loop(seconds):
            found = self.find_windows(title_re)
            if found:
                return found[0]
        if self.app and not self.app.running():
            what = what or f"/{title_re}/"
            self.fail(f"the program ended (exit code {self.app.popen.returncode}) before {what} showed")
        self.fail(f"no visible window matching /{title_re}/ within {seconds} s")

    def wait_no_window(self, title_re, seconds=5):
        for _ in deadline_loop(seconds):
            if not self.find_windows(title_re):
                return
        self.fail(f"a window matching /{title_re}/ is still visible after {seconds} s")

    def check_no_window(self, title_re, why):
        found = self.find_windows(title_re)
        if found:
            self.fail(f"{why}: a window matching /{title_re}/ appeared ({hex(found[0].id)})")

    def geometry(self, window):
        """(x, y, w, h) of the window on the screen, from the X server."""
        try:
            g = window.get_geometry()
            at = self.root.translate_coords(window, 0, 0)
        except error.XError:
            self.fail(f"window {hex(window.id)} is gone")
        return at.x, at.y, g.width, g.height

    def frame_extents(self, window):
        """(left, right, top, bottom) of the frame a window manager put round it."""
        value = self.atom_property(window, "_NET_FRAME_EXTENTS", Xatom.CARDINAL)
        return tuple(value) if value else (0, 0, 0, 0)

    def outer_geometry(self, window):
        """(x, y, w, h) of the window with its frame."""
        x, y, w, h = self.geometry(window)
        left, right, top, bottom = self.frame_extents(window)
        return x - left, y - top, w + left + right, h + top + bottom

    def check_centred(self, window, what, screen=(SCREEN_W, SCREEN_H), outer=None, seconds=2):
        """The window's outer rectangle is centred, at the latest SECONDS from
        now (a window manager frames a window after it is mapped). One pixel
        of slack covers rounding the odd remainder either way."""
        outer = outer or self.outer_geometry
        for _ in deadline_loop(seconds):
            x, y, w, h = outer(window)
            want = ((screen[0] - w) // 2, (screen[1] - h) // 2)
            if abs(x - want[0]) <= 1 and abs(y - want[1]) <= 1:
                return
        self.fail(f"{what} (outer {w}x{h}) is at {x},{y}; centred on the {screen[0]}x{screen[1]} screen "
                  f"it would be at {want[0]},{want[1]}")

    def focus(self, window):
        """Gives the window the keyboard focus, as a click into it would."""
        for _ in deadline_loop(10):
            window.set_input_focus(X.RevertToParent, X.CurrentTime)
            self.x.sync()
            if self.focused() == window.id:
                return
        self.fail(f"could not focus window {hex(window.id)}")

    def focused(self):
        """The id of the window with the keyboard focus. Asked once: python-xlib
        hands back None and PointerRoot as plain numbers (0 and 1), and a
        focus read twice may have moved in between, as when a box closes."""
        focus = self.x.get_input_focus().focus
        return focus if isinstance(focus, int) else focus.id

    def wait_focus(self, window, what, seconds=5):
        for _ in deadline_loop(seconds):
            focus = self.focused()
            if focus == window.id:
                return
        where = "the root window" if focus == self.root.id else hex(focus)
        self.fail(f"the keyboard focus is not on {what} (window {hex(window.id)}) after {seconds} s but on {where}")

    def active_window(self):
        value = self.atom_property(self.root, "_NET_ACTIVE_WINDOW", Xatom.WINDOW)
        return value[0] if value else 0

    def client_message(self, window, name, data):
        from Xlib.protocol import event

        message = event.ClientMessage(window=window, client_type=self.atom(name), data=(32, (data + [0] * 5)[:5]))
        self.root.send_event(message, event_mask=X.SubstructureRedirectMask | X.SubstructureNotifyMask)
        self.x.sync()

    def ask_window_manager_to_activate(self, window):
        """The window manager makes the window the active one, as a taskbar
        asks (_NET_ACTIVE_WINDOW)."""
        for _ in deadline_loop(5):
            self.client_message(window, "_NET_ACTIVE_WINDOW", [2, X.CurrentTime, 0])
            if self.active_window() == window.id:
                return
        self.fail("the window manager did not make the window active")

    def move(self, window, x, y):
        window.configure(x=x, y=y)
        self.x.sync()
        for _ in deadline_loop(5):
            if self.geometry(window)[:2] == (x, y):
                return
        self.fail(f"could not move window {hex(window.id)} to {x},{y}")

    # Pixels.

    def grab_screen(self, x=0, y=0, w=None, h=None):
        """A rectangle of the screen, as the X server has it."""
        w = w or self.x.screen().width_in_pixels - x
        h = h or self.x.screen().height_in_pixels - y
        reply = self.root.get_image(x, y, w, h, X.ZPixmap, 0xFFFFFFFF)
        data = reply.data
        rgb = bytearray(w * h * 3)
        # 32 bits a pixel, blue first.
        rgb[0::3], rgb[1::3], rgb[2::3] = data[2::4], data[1::4], data[0::4]
        return Image(w, h, rgb)

    def client_geometry(self):
        """Where the main window's client area is now; on Wayland, where it
        was last found on the screen."""
        return self.wl_client if self.wl_client else self.geometry(self.win)

    def grab(self, name=None):
        """The main window's client area; kept as NAME.png with E2E_KEEP. Its
        attribute taken is the wall-clock time before and after the grab."""
        self.geo = self.client_geometry()
        before = time.time()
        shot = self.grab_screen(*self.geo)
        shot.taken = (before, time.time())
        self.shots += 1
        self.shot_name = f"{name or 'shot'}-{self.shots}.png"
        if os.environ.get("E2E_KEEP"):
            shot.save_png(self.path(self.shot_name))
        return shot

    def keep(self, image, name):
        """Saves IMAGE in the session folder; returns its path for a message."""
        path = self.path(name)
        image.save_png(path)
        return path

    def wait_screen(self, what, judge, seconds=10, name="wait"):
        """Screenshots of the client area until JUDGE finds in one what WHAT
        names (JUDGE returns None, or else what it sees instead); returns that
        one. Every check of the screen waits here: what a check reads may come
        a frame or a tick later than the event that asked for it."""
        return wait_for_picture(lambda: self.grab(name), judge, seconds, what,
                                lambda shot: self.keep(shot, f"{name}.png"), POLL)

    def wait_painted(self, seconds=10):
        """Waits until the window's face is drawn: every LED with its outline
        and a fill lit or dark."""
        return self.wait_screen("the window's face drawn", face_problem, seconds, "painted")
