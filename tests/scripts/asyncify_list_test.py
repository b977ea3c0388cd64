"""scripts/asyncify_list.py: how the names seen on the stack become the
lines of web/asyncify-only.txt, and how a frame finds its name."""

import os
import sys
import unittest

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "scripts"))
import asyncify_list  # noqa: E402
from asyncify_list import MERGED, make_list, matches, pattern_of  # noqa: E402


def uleb(value):
    out = bytearray()
    while True:
        byte = value & 0x7F
        value >>= 7
        out.append(byte | (0x80 if value else 0))
        if not value:
            return bytes(out)


def section(kind, body):
    return bytes([kind]) + uleb(len(body)) + body


def module_with_names(names):
    """A module of only a custom "name" section naming functions by index."""
    entries = b"".join(uleb(i) + uleb(len(n.encode())) + n.encode() for i, n in names.items())
    function_names = section(1, uleb(len(names)) + entries)
    module_name = section(0, uleb(1) + b"q")
    custom = uleb(4) + b"name" + module_name + function_names
    return b"\0asm\1\0\0\0" + section(1, b"\0") + section(0, custom)


class Patterns(unittest.TestCase):
    CASES = [
        # name, line
        ("QWidget::focusNextPrevChild(bool)", "QWidget::focusNextPrevChild(bool)"),
        ("dynCall_vii", "dynCall_vii"),
        ("QApplication::notify(QObject*, QEvent*)", "QApplication::notify*QObject*QEvent*"),
        ("QApplicationPrivate::sendMouseEvent(QWidget*, QPointer<QWidget>&, bool)",
         "QApplicationPrivate::sendMouseEvent*QWidget*QPointer*QWidget*&*bool*"),
        # A comma would split the line, "<" pairs with ">" across lines.
        ("f(int, int)", "f*int*int*"),
        ("QRect::operator<(QRect const&)", "QRect::operator*QRect*const&*"),
        # Emscripten reads "." as a space.
        ("a.b()", "a*b*"),
        # Binaryen's number for a shared name may differ in the next build.
        ("quindelo::Led::~Led()_11543", "quindelo::Led::~Led*"),
        ("QLabel::text() const_7", "QLabel::text*const*"),
    ]

    def test_each_name_becomes_a_line_that_matches_it_and_little_else(self):
        for name, line in self.CASES:
            with self.subTest(name):
                self.assertEqual(pattern_of(name), line)
                self.assertTrue(matches(line, name))
        self.assertFalse(matches(pattern_of("QWidget::event(QEvent*)"), "QWidget::eventFilter()"))

    def test_a_star_matches_any_run_and_nothing_else_is_special(self):
        self.assertTrue(matches("QDialog::*", "QDialog::exec()"))
        self.assertTrue(matches("a*b", "a(x)b"))
        self.assertFalse(matches("QDialog::*", "QDialogPrivate::close()"))
        self.assertFalse(matches("f(int)", "f(int) const"))
        self.assertFalse(matches("a.b", "axb"))


class Lists(unittest.TestCase):
    def test_families_go_in_only_where_a_seen_name_belongs_to_them(self):
        seen = {"QDialog::exec()", "QDialog::open()", "QWidget::event(QEvent*)",
                "QtPrivate::QCallableObject<void (A::*)(), QtPrivate::List<>, void>::impl()"}
        lines = make_list(seen, ["QDialog::*", "QtPrivate::QCallableObject*", "QEventLoop::*"])
        self.assertEqual(lines, ["QDialog::*", "QWidget::event*QEvent*", "QtPrivate::QCallableObject*"])

    def test_every_seen_name_is_matched(self):
        seen = {"a.b(int, int)_3", "QDialog::exec()", MERGED, "x<y>::z() const"}
        lines = make_list(seen)
        for name in seen:
            self.assertTrue(any(matches(line, name) for line in lines), name)
        self.assertIn(MERGED, lines)


class Frames(unittest.TestCase):
    def test_frames_are_named_from_the_modules_name_section(self):
        names = asyncify_list.function_names(module_with_names({0: "sleep", 300: "QDialog::exec()"}))
        self.assertEqual(names, {0: "sleep", 300: "QDialog::exec()"})
        seen = asyncify_list.stack_names([["#300", "#7"], ["#0"]], names)
        # Index 7 has no name: a function the optimiser merged.
        self.assertEqual(seen, {"QDialog::exec()", MERGED, "sleep"})

    def test_a_module_without_names_is_refused(self):
        with self.assertRaisesRegex(ValueError, "no name section"):
            asyncify_list.function_names(b"\0asm\1\0\0\0" + section(1, b"\0"))
        with self.assertRaises(ValueError):
            asyncify_list.function_names(b"not wasm")


if __name__ == "__main__":
    unittest.main(verbosity=2)
