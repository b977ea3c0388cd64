#!/usr/bin/python3
"""The program of the unpacked Debian package under an Xvfb of its own, as
scripts/test-package.sh runs it: its window appears with the application
icon, and with only what the package depends on (the fonts of each
alternative of its font dependency, no Qt translations on the machine) the
captions and digits fit and the context menu is German; with Debian's default
DejaVu fonts alone the same measures find them cut. Alt+S ends each run with
exit code 0.

Usage: package_program.py ROOT FONT_PACKAGE...   (ROOT: the unpacked package)"""

import os
import re
import subprocess
import sys
import unittest

import driver

ROOT, FONT_ALTERNATIVES = None, []


class UnpackedProgram(unittest.TestCase):
    @staticmethod
    def font_files(package):
        """The font files an installed package holds, or None."""
        listing = subprocess.run(["dpkg-query", "-L", package], stdout=subprocess.PIPE, stderr=subprocess.DEVNULL,
                                 text=True)
        if listing.returncode:
            return None
        return [path for path in listing.stdout.split("\n") if path.endswith((".ttf", ".otf"))]

    def limit_fonts(self, s, package):
        """fontconfig sees the font files of this package alone."""
        fonts = self.font_files(package)
        if fonts is None:
            s.fail(f"the font package {package} is not installed")
        # A transitional package holds no fonts (Debian 13's fonts-liberation2
        # only depends on fonts-liberation): those of what it depends on count.
        if not fonts:
            depends = subprocess.run(["dpkg-query", "-W", "-f=${Depends}", package], stdout=subprocess.PIPE,
                                     text=True).stdout
            for name in (re.split(r"[(|]", d)[0].strip() for d in depends.split(",") if d.strip()):
                fonts += self.font_files(name) or []
        if not fonts:
            s.fail(f"the font package {package} has no font files")
        folder = s.path(f"fonts-{package}")
        os.makedirs(os.path.join(folder, "files"))
        for path in fonts:
            os.symlink(path, os.path.join(folder, "files", os.path.basename(path)))
        with open(os.path.join(folder, "fonts.conf"), "w") as f:
            f.write(f"""<?xml version="1.0"?>
<!DOCTYPE fontconfig SYSTEM "urn:fontconfig:fonts.dtd">
<fontconfig>
  <dir>{folder}/files</dir>
  <cachedir>{folder}/cache</cachedir>
  <include ignore_missing="yes">/etc/fonts/conf.d</include>
</fontconfig>
""")
        return dict(s.env, FONTCONFIG_FILE=os.path.join(folder, "fonts.conf"))

    def test_unpacked_program(self):
        self.program = os.path.join(ROOT, "usr/bin/quindelo")
        with driver.Session("package-program") as s:
            s.start_xvfb()

            s.step("the unpacked program under Xvfb")
            s.start([self.program])
            print(f"window {hex(s.win.id)}: {s.window_name(s.win)}")
            # The window and taskbar icon comes from the program's own PNGs,
            # whatever the icon theme; the window manager reads it from _NET_WM_ICON.
            icon, sizes = list(s.atom_property(s.win, "_NET_WM_ICON") or []), set()
            while len(icon) >= 2:
                sizes.add(tuple(icon[:2]))
                icon = icon[2 + icon[0] * icon[1]:]
            for size in (16, 32, 48):
                if (size, size) not in sizes:
                    s.fail(f"the window icon lacks the {size} x {size} image; it has: {sorted(sizes) or 'none'}")
            print(f"window icon sizes: {sorted(sizes)}")
            s.quit_alt_s()
            print("the program ended with exit code 0 on Alt+S")

            # With only the package's Depends: Qt's translations folder empty
            # (the qt.conf beside the program points it at an empty folder)
            # and fontconfig limited to the files of one font package.
            os.mkdir(s.path("no-translations"))
            plugins = subprocess.run(["/usr/lib/qt6/bin/qtpaths6", "-query", "QT_INSTALL_PLUGINS"],
                                     stdout=subprocess.PIPE, text=True, check=True).stdout.strip()
            with open(os.path.join(ROOT, "usr/bin/qt.conf"), "w") as f:
                f.write(f"[Paths]\nPrefix=/usr\nPlugins={plugins}\nTranslations={s.path('no-translations')}\n")
            for fonts in FONT_ALTERNATIVES:
                s.step(f"only the package's Depends, with {fonts}")
                env = self.limit_fonts(s, fonts)
                for style in ("Regular", "Bold"):
                    arial = subprocess.run(["fc-match", "-f", "%{family[0]}:%{style[0]}", f"Arial:{style}"],
                                           stdout=subprocess.PIPE, text=True, env=env).stdout
                    if arial != f"Liberation Sans:{style}":
                        s.fail(f"Arial {style} is {arial} with the fonts of {fonts}")
                print(f"Arial resolves to Liberation Sans (the font files of {fonts})")
                s.start([self.program], env=env)
                cuts = s.measure_texts(s.grab(f"depends-{fonts}"))
                if cuts:
                    s.fail(f"with the fonts of {fonts} these do not fit: {', '.join(cuts)}")
                print("both captions and all six digit fields fit")

                # The German menu's "&Kopieren": K copies the selection, which
                # the English menu's "&Copy" would not. The hours field has the focus.
                s.focus(s.win)
                s.type("12")
                s.keys("shift+Home")
                s.wait_rows("Prog", 12, 0, 0)
                shown = set(w.id for w in s.visible_windows())
                s.click(*s.field_point("Prog", "Std"), number=3)
                s.wait_new_window(shown, "the context menu")
                s.keys("k")
                copied = ""
                for _ in driver.deadline_loop(2):
                    copied = subprocess.run(["xclip", "-o", "-selection", "clipboard"], stdout=subprocess.PIPE,
                                            stderr=subprocess.DEVNULL, text=True, env=s.env, timeout=2).stdout
                    if copied:
                        break
                if copied != "12":
                    s.fail(f'K in the field\'s context menu copied "{copied}", not the selected 12: '
                           "the menu is not German")
                print('the context menu is German: K ("Kopieren") copied 12')
                s.quit_alt_s()

            # The same measures with Debian's default fonts alone, wider than
            # Arial: they must see the cuts, or they would pass whatever font
            # the program got.
            s.step("the measures see the cuts with fonts-dejavu-core alone")
            env = self.limit_fonts(s, "fonts-dejavu-core")
            arial = subprocess.run(["fc-match", "-f", "%{family[0]}", "Arial:Bold"], stdout=subprocess.PIPE,
                                   text=True, env=env).stdout
            if arial != "DejaVu Sans":
                s.fail(f"with fonts-dejavu-core alone, Arial Bold is {arial}")
            s.start([self.program], env=env)
            cuts = s.measure_texts(s.grab("dejavu"))
            s.quit_alt_s()
            for kind in ("caption", "digits"):
                if not any(cut.startswith(kind) for cut in cuts):
                    s.fail(f"with DejaVu Sans in Arial's place no {kind} was found cut")
            print(f"cut with DejaVu Sans: {', '.join(cuts)}")


if __name__ == "__main__":
    if len(sys.argv) < 3:
        sys.exit(__doc__.split("Usage: ")[1])
    ROOT, FONT_ALTERNATIVES = sys.argv[1], sys.argv[2:]
    sys.argv[1:] = [os.path.join(ROOT, "usr/bin/quindelo")]
    driver.main()
