"""Keys and buttons, through XTEST: each press and release is a device
event, so that the X server never keeps a key held for a window that has
gone."""

import time

from Xlib import X, XK
from Xlib.ext import xtest

from screen import deadline_loop


class XInput:
    def _keycode(self, name):
        keysym = XK.string_to_keysym(name)
        if keysym == 0 and len(name) == 1:
            keysym = ord(name)
        code = self.x.keysym_to_keycode(keysym)
        if not code:
            self.fail(f"no key for {name!r} on this keyboard")
        return code

    def _fake(self, kind, detail=0, **where):
        xtest.fake_input(self.x, kind, detail, **where)
        self.x.sync()

    KEY_ALIASES = {"alt": "Alt_L", "ctrl": "Control_L", "shift": "Shift_L", "-": "minus", " ": "space"}

    def keys(self, *combos, delay=0.05):
        """Presses and releases each combination ("Tab", "alt+s", "shift+Home")
        in turn: modifiers down, the key down and up, modifiers up."""
        for combo in combos:
            names = [self.KEY_ALIASES.get(n, n) for n in (combo.split("+") if combo != "+" else ["plus"])]
            codes = [self._keycode(n) for n in names]
            for code in codes:
                self._fake(X.KeyPress, code)
            for code in reversed(codes):
                self._fake(X.KeyRelease, code)
            time.sleep(delay)

    def type(self, text, delay=0.05):
        self.keys(*[self.KEY_ALIASES.get(c, c) for c in text], delay=delay)

    def pointer(self):
        p = self.root.query_pointer()
        return p.root_x, p.root_y

    def move_pointer(self, x, y):
        self._fake(X.MotionNotify, x=x, y=y)
        for _ in deadline_loop(5, 0.01):
            if self.pointer() == (x, y):
                return
        self.fail(f"the pointer did not reach {x},{y}")

    def button(self, number, down):
        self._fake(X.ButtonPress if down else X.ButtonRelease, number)

    def click(self, x, y, number=1, repeat=1, delay=0.06):
        self.move_pointer(x, y)
        for i in range(repeat):
            if i:
                time.sleep(delay)
            self.button(number, True)
            self.button(number, False)

    def drag(self, points, number=1, pause=0.2, hold=None):
        """Presses the button at the first point, moves through the others
        and lets go, holding the key HOLD ("Alt_L") down throughout."""
        if hold:
            self._fake(X.KeyPress, self._keycode(hold))
        self.move_pointer(*points[0])
        self.button(number, True)
        for point in points[1:]:
            time.sleep(pause)
            self.move_pointer(*point)
        time.sleep(pause)
        self.button(number, False)
        if hold:
            self._fake(X.KeyRelease, self._keycode(hold))
        time.sleep(pause)
