"""weston, a Wayland compositor, inside the session's Xvfb, and the program
on it natively."""

import os
import time

from screen import WIN_W, WIN_H, deadline_loop

WESTON_W, WESTON_H = 1024, 768
WESTON_BG = "204060"
# Qt's title bar on Wayland: 3 pixels of frame at the sides and at the foot,
# 30 at the top; its maximise button 18 x 18, centred 40 pixels left of the
# frame's right edge and 15 below its top.
WL_LEFT, WL_TOP, WL_FRAME_W, WL_FRAME_H = 3, 30, 6, 33
WL_MAXIMISE_DX, WL_MAXIMISE_DY = 40, 15
# The bottom-right corner of the output is left out of every search: the
# pointer rests there, and so does a window that is moved out of the way.
WL_CORNER = (WESTON_W - 90, WESTON_H - 40, 90, 40)
WESTON_INI = f"""[core]
idle-time=0

[input-method]
path=

[shell]
locking=false
panel-position=none
background-color=0xff{WESTON_BG}
animation=none
close-animation=none
startup-animation=none
focus-animation=none
"""


class Weston:
    """weston with its X11 backend inside the session's Xvfb, and the program
    on it with Qt's native Wayland platform and Qt's own title bar. Wayland
    windows are no X windows: their places are read from the screen's pixels.
    weston shows a plain background, and every window of the program is a
    rectangle in other colours on it."""

    def start_weston(self, *options):
        """weston on the session's display, with a socket of its own; once
        its desktop shows, the pointer has entered its window and it has the
        X keyboard focus."""
        with open(self.path("weston.ini"), "w") as f:
            f.write(WESTON_INI)
        self.wayland_display = f"quindelo-{os.getpid()}-{self.name}"
        weston = self.spawn(["weston", f"--config={self.path('weston.ini')}", "--backend=x11-backend.so",
                             "--use-pixman", f"--socket={self.wayland_display}", f"--width={WESTON_W}",
                             f"--height={WESTON_H}", *options], "weston.log")
        socket = os.path.join(self.runtime, self.wayland_display)
        for _ in deadline_loop(10):
            if not weston.running():
                self.fail(f"weston did not start: {self.read('weston.log')[-2000:]}")
            if os.path.exists(socket):
                found = self.find_windows("^Weston Compositor")
                # The screen holds the X pointer too, which may rest on one
                # of the two probes; it cannot cover both.
                if found:
                    screen = self.grab_screen(0, 0, WESTON_W, WESTON_H)
                    if WESTON_BG in (screen.pixel(5, 5), screen.pixel(600, 300)):
                        self.weston_win = found[0]
                        break
        else:
            self.fail(f"weston's desktop did not appear within 10 s "
                      f"(screenshot {self.keep(self.grab_screen(), 'weston-not-ready.png')})")
        # weston follows the X pointer only after it has once entered its
        # window; keys reach it while its window has the X input focus.
        for point in ((1200, 900), (500, 400)):
            self.move_pointer(*point)
            time.sleep(0.2)
        self.rest_pointer()
        self.focus(self.weston_win)
        self.win = self.weston_win

    def rest_pointer(self):
        self.move_pointer(WESTON_W - 1, WESTON_H - 1)

    def start_wayland(self, program):
        """Starts the program natively on weston, with no X display to fall
        back to, and waits for its main window."""
        env = {k: v for k, v in self.env.items() if k != "DISPLAY"}
        env.update(QT_QPA_PLATFORM="wayland", WAYLAND_DISPLAY=self.wayland_display)
        self.app = self.spawn([program], "app.log", env=env)
        self.wl_wait_size(WIN_W + WL_FRAME_W, WIN_H + WL_FRAME_H, 20)
        self.wl_main_window()
        self.wait_painted(20)

    def wl_find(self):
        """The rectangle (x, y, w, h) around everything on the output that is
        not background, or None."""
        return self.grab_screen(0, 0, WESTON_W, WESTON_H).bounding_box(WESTON_BG, WL_CORNER)

    def wl_wait_size(self, w, h, seconds=10):
        """Waits until the windows on screen make one rectangle of this outer
        size; returns it."""
        for _ in deadline_loop(seconds, 0.2):
            found = self.wl_find()
            if found and found[2:] == (w, h):
                self.wl_found = found
                return found
            if not self.app.running():
                self.fail("the program has ended")
        self.fail(f"the windows on screen are {found}, not {w}x{h} "
                  f"(screenshot {self.keep(self.grab_screen(), 'find.png')})")

    def wl_wait_found(self, present, what, seconds=5):
        """Waits until something is on screen, or nothing is; returns it."""
        for _ in deadline_loop(seconds, 0.2):
            found = self.wl_find()
            if bool(found) == present:
                return found
        self.fail(f"{what} (screenshot {self.keep(self.grab_screen(), 'find.png')})")

    def wl_wait_still(self, what, seconds=10):
        """Waits until the rectangle on screen is the same in two readings
        0.3 s apart (a new window is drawn, and placed, over several frames);
        returns it."""
        last = None
        for _ in deadline_loop(seconds, 0.3):
            found = self.wl_find()
            if found and found == last:
                return found
            last = found
        self.fail(f"{what} is still changing on screen after {seconds} s, last at {found} "
                  f"(screenshot {self.keep(self.grab_screen(), 'still.png')})")

    def wl_main_window(self):
        """The rectangle found last is the main window: its client area is
        where the face is read."""
        x, y, w, h = self.wl_found
        self.wl_client = (x + WL_LEFT, y + WL_TOP, w - WL_FRAME_W, h - WL_FRAME_H)

    def wl_click(self, x, y):
        """A left click at this point of the output."""
        self.move_pointer(x, y)
        time.sleep(0.2)
        self.button(1, True)
        self.button(1, False)
        time.sleep(0.2)
        self.rest_pointer()

    def wl_drag(self, x, y, to_x, to_y):
        """From a title bar, this moves the window."""
        self.drag([(x, y), (x + 10, y + 10), (to_x, to_y)])
        self.rest_pointer()

    def wl_click_maximise(self, found):
        x, y, w, h = found
        self.wl_click(x + w - WL_MAXIMISE_DX, y + WL_MAXIMISE_DY)

    def wl_check_fixed_border(self, found, what):
        """Dragging the bottom-right corner of FOUND leaves it as it was."""
        x, y = found[0] + found[2] - 2, found[1] + found[3] - 2
        self.move_pointer(x, y)
        time.sleep(0.3)
        self.drag([(x, y), (x + 10, y + 10), (x + 60, y + 60)], pause=0.3)
        self.rest_pointer()
        # weston draws the pointer where it last saw it: on a busy machine it
        # can still stand beside the window in the first screenshot, and would
        # count as part of it. A window that was resized stays resized.
        for _ in deadline_loop(3, 0.3):
            now = self.wl_find()
            if now == found:
                return
        self.fail(f"dragging the corner of {what} made {now} of {found} "
                  f"(screenshot {self.keep(self.grab_screen(), 'dragged.png')})")

    def wl_check_running(self, after):
        time.sleep(0.5)
        if not self.app.running():
            self.fail(f"the program ended with exit code {self.wait_exit(0)} {after}")
