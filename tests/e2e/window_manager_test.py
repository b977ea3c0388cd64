#!/usr/bin/python3
"""Under a real window manager (openbox): the window and its boxes stand in
the middle of the screen by their outer frames, the window cannot be
resized, and every way of closing it from the window manager ends the
program with exit code 0: the close box in the title bar, Alt+F4, and a
close request as a taskbar or pager sends it (_NET_CLOSE_WINDOW, as wmctrl
-c does). All three reach the program as the same WM_DELETE_WINDOW message,
the close a title bar gives; without a window manager there is no title bar
and nobody who would send it."""

import time
import unittest

import driver


class WindowManager(unittest.TestCase):
    def frame(self, s):
        x, y, w, h = s.outer_geometry(s.win)
        if w <= s.geometry(s.win)[2]:
            s.fail("no frame around the window")
        return x, y, w, s.frame_extents(s.win)[2]

    def test_openbox(self):
        with driver.Session("window-manager") as s:
            s.start_xvfb()
            s.start_openbox()

            s.step("the window is managed, with a title bar")
            s.start([driver.PROGRAM])
            if self.frame(s)[3] <= 0:
                s.fail("openbox put no title bar on the window")

            s.step("the window and a message box are centred by their outer frames")
            s.check_centred(s.win, "the main window")
            s.ask_window_manager_to_activate(s.win)
            s.keys("alt+i")
            box = s.wait_window("^Informationen$")
            s.check_centred(box, 'the "Informationen" box')
            s.wait_focus(box, 'the "Informationen" box')
            s.keys("Return")
            s.wait_no_window("^Informationen$")

            s.step("dragging with Alt and the right mouse button does not resize it")
            # openbox's stock binding for resizing a window from anywhere inside it.
            s.ask_window_manager_to_activate(s.win)
            x, y, w, h = s.geometry(s.win)
            start = (x + w - 20, y + h - 20)
            s.drag([start, (start[0] + 40, start[1] + 40), (start[0] + 80, start[1] + 80)], number=3, hold="Alt_L")
            time.sleep(0.5)
            size = s.geometry(s.win)[2:]
            if size != (driver.WIN_W, driver.WIN_H):
                s.fail(f"the window is now {size[0]}x{size[1]}, not {driver.WIN_W}x{driver.WIN_H}")

            for close_by in ("the close box", "Alt+F4", "a close request"):
                s.step(f"closing by {close_by} ends the program with exit code 0")
                if not s.app:
                    s.start([driver.PROGRAM])
                s.ask_window_manager_to_activate(s.win)
                if close_by == "the close box":
                    # The stock theme puts it last at the right end of the title bar.
                    fx, fy, fw, title = self.frame(s)
                    s.click(fx + fw - 11, fy + title // 2)
                elif close_by == "Alt+F4":
                    s.keys("alt+F4")
                else:
                    s.client_message(s.win, "_NET_CLOSE_WINDOW", [0, 2])
                s.check_exit(5, f"after {close_by}")


if __name__ == "__main__":
    driver.main()
