#!/usr/bin/python3
"""The hours field's caret blinks while the user is at it, holds steady (and
drawn) once the program has been left alone for ten seconds, and blinks
again at the next key. Read from the field's pixels on the screen."""

import time
import unittest

import driver


class CaretBlink(unittest.TestCase):
    def field_pictures(self, s, count=15):
        """COUNT pictures of the hours field, at least 100 ms apart: the
        different ones, and the milliseconds taken."""
        start = time.monotonic()
        distinct = []
        for _ in range(count):
            picture = s.field(s.grab("field"), "Prog", "Std")
            if picture not in distinct:
                distinct.append(picture)
            time.sleep(0.1)
        return distinct, round((time.monotonic() - start) * 1000)

    def keep_all(self, s, name, pictures):
        return ", ".join(s.keep(p, f"{name}-{i}.png") for i, p in enumerate(pictures))

    def test_blinks_pauses_and_blinks_again(self):
        with driver.Session("caret-blink") as s:
            s.start_xvfb()
            s.start([driver.PROGRAM])
            s.focus(s.win)
            s.wait_focus(s.win, "the main window")

            s.step("after End in the hours field, its caret blinks")
            s.keys("End")
            pictures, span = self.field_pictures(s)
            if len(pictures) != 2:
                s.fail(f"the hours field showed {len(pictures)} different pictures in {span} ms, not 2 "
                       f"(caret on and off; {self.keep_all(s, 'working', pictures)})")
            # The caret is a dark line: its picture has the more dark pixels.
            on, off = sorted(pictures, key=lambda p: p.dark_pixels(), reverse=True)
            if on.dark_pixels() == off.dark_pixels():
                s.fail(f"neither picture of the blinking field is darker than the other "
                       f"({self.keep_all(s, 'working', pictures)})")

            s.step("left alone for ten seconds, the caret holds steady, drawn")
            time.sleep(10.5)
            pictures, span = self.field_pictures(s)
            if len(pictures) != 1:
                s.fail(f"the hours field still changes after ten quiet seconds: {len(pictures)} pictures "
                       f"in {span} ms ({self.keep_all(s, 'idle', pictures)})")
            if pictures[0] != on:
                s.fail(f"the steady field is not the picture with the caret on "
                       f"({self.keep_all(s, 'idle', pictures + [on])})")

            s.step("the next key sets it blinking again")
            s.keys("Home")
            pictures, span = self.field_pictures(s)
            if len(pictures) != 2:
                s.fail(f"after Home the hours field showed {len(pictures)} different pictures in {span} ms, "
                       f"not 2 ({self.keep_all(s, 'again', pictures)})")
            s.check_running("after the caret's pause")

            s.step("Alt+S ends the program with exit code 0")
            s.quit_alt_s()


if __name__ == "__main__":
    driver.main()
