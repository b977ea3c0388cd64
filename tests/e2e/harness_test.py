"""The end-to-end driver's own parts that can be tried without a display:
the focus as python-xlib hands it back."""

import os
import sys
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from xwindows import XWindows  # noqa: E402


class Window:
    def __init__(self, ident):
        self.id = ident


class FocusReply:
    def __init__(self, focus):
        self.focus = focus


class MovingFocus:
    """An X connection whose focus moves on at each question, as when a box
    closes: first a window, then PointerRoot, then None (plain numbers)."""

    def __init__(self):
        self.answers = [Window(0x400007), 1, 0]

    def get_input_focus(self):
        return FocusReply(self.answers.pop(0))


class Screen(XWindows):
    def __init__(self):
        self.x = MovingFocus()


class FocusTest(unittest.TestCase):
    def test_the_focus_is_read_once_however_it_moves(self):
        screen = Screen()
        self.assertEqual(screen.focused(), 0x400007)
        # PointerRoot and None come as the numbers they are.
        self.assertEqual(screen.focused(), 1)
        self.assertEqual(screen.focused(), 0)


if __name__ == "__main__":
    unittest.main(verbosity=2)
