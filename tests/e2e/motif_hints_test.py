#!/usr/bin/python3
"""The fixed border, as window managers that go by _MOTIF_WM_HINTS see it: the
main window offers moving, minimising, maximising and closing but no
resizing, and a message box only moving and closing. Read from the X server
without a window manager, so that nothing but the program sets them."""

import unittest

import driver

# The masks of the hints: functions, then decorations.
FUNC_ALL, FUNC_RESIZE, FUNC_MOVE, FUNC_MINIMISE, FUNC_MAXIMISE, FUNC_CLOSE = 0x1, 0x2, 0x4, 0x8, 0x10, 0x20
DECOR_HANDLES, DECOR_MAXIMISE = 0x4, 0x40


class MotifHints(unittest.TestCase):
    def check_hints(self, s, window, what, wanted, unwanted, unwanted_decorations):
        hints = s.atom_property(window, "_MOTIF_WM_HINTS")
        if not hints or len(hints) < 3:
            s.fail(f"{what} has no _MOTIF_WM_HINTS: {hints}")
        flags, functions, decorations = hints[:3]
        line = ", ".join(hex(v) for v in hints)
        print(f"   {what}: {line}")
        if not flags & 0x1:
            s.fail(f"{what} does not list its functions: {line}")
        if not flags & 0x2:
            s.fail(f"{what} does not list its decorations: {line}")
        if functions & FUNC_ALL:
            s.fail(f"{what} offers all functions but some: {line}")
        if functions & wanted != wanted:
            s.fail(f"{what} lacks one of the functions {hex(wanted)}: {line}")
        if functions & unwanted:
            s.fail(f"{what} offers one of the functions {hex(unwanted)}: {line}")
        if decorations & unwanted_decorations:
            s.fail(f"{what} asks for one of the decorations {hex(unwanted_decorations)}: {line}")

    def test_main_window_and_box(self):
        with driver.Session("motif-hints") as s:
            s.start_xvfb()

            s.step("the main window offers no resizing")
            s.start([driver.PROGRAM])
            self.check_hints(s, s.win, "the main window", FUNC_MOVE | FUNC_MINIMISE | FUNC_MAXIMISE | FUNC_CLOSE,
                             FUNC_RESIZE, DECOR_HANDLES)

            s.step("a message box offers neither resizing nor maximising")
            s.focus(s.win)
            s.type("75")
            s.keys("Tab")
            box = s.wait_window("^Fehler$")
            self.check_hints(s, box, "the box", FUNC_MOVE | FUNC_CLOSE, FUNC_RESIZE | FUNC_MAXIMISE,
                             DECOR_HANDLES | DECOR_MAXIMISE)
            s.focus(box)
            s.keys("Return")
            s.wait_no_window("^Fehler$")

            s.quit_alt_s()


if __name__ == "__main__":
    driver.main()
