"""Quindelo's web page in a browser, driven by keys and the mouse: the same
cases in every engine, each over its own driver.

Usage: page_test.py PAGE_FOLDER [--engine chromium|firefox|webkit] [unittest arguments]
"""

import argparse
import json
import os
import shutil
import signal
import socket
import sys
import time
import unittest

import browser
from browser import TITLE, WIN_H, WIN_W, Failure
from engines import ENGINES, add_engine_argument, session_class  # noqa: F401 (ENGINES for other scripts)

PAGE = None
ENGINE = "chromium"
Session = None


def needs(*features):
    """Marks a test as needing these features of the driver (the keys of a
    Session's MISSING); where one is missing the test is skipped before its
    browser starts."""
    def mark(test):
        test.required = features
        return test
    return mark


class PageCase(unittest.TestCase):
    """One fresh browser and page per test; the page's console must stay
    free of errors, and nothing may be fetched once the page is up."""

    scale = 1.0
    timezone = None
    # The browser's languages (None: the engine's own).
    languages = None
    # What every test of the class needs of the driver; @needs adds to it.
    required = ()

    def run(self, result=None):
        # Kept to tell, at the end, whether this test failed: a failed one
        # keeps its screenshot and console, a skipped one does not.
        self.result = result
        return super().run(result)

    def failed(self):
        result = getattr(self, "result", None)
        return result is not None and any(test is self for test, _ in result.failures + result.errors)

    def setUp(self):
        method = getattr(self, self.id().rsplit(".", 1)[-1])
        for feature in (*self.required, *getattr(method, "required", ())):
            if feature in Session.MISSING:
                self.skipTest(f"{ENGINE}: {Session.MISSING[feature]}")
        self.page = self.session()
        self.fetches_allowed = False
        self.prepare()
        self.start()

    def session(self, kind=None):
        """A session entered for this test: ended after it, keeping what a
        failure leaves when the test failed; one whose start fails ends at
        once what it had started."""
        page = self.enterContext((kind or Session)(
            PAGE, self.id().rsplit(".", 1)[-1], scale=self.scale, timezone=self.timezone,
            languages=self.languages))
        # Run before the session's end, as cleanups run last added first.
        self.addCleanup(lambda: setattr(page, "failed", self.failed()))
        return page

    def prepare(self):
        pass

    def start(self):
        self.page.open()

    def tearDown(self):
        errors = self.page.errors()
        self.assertEqual(errors, [], "the page's console has errors")
        if not self.fetches_allowed:
            self.assertEqual(self.page.requests_after(self.page.loaded_at), [],
                             "the page fetched files after it was up")

    def field_text(self, name, page=None):
        """The text of the field of that accessible name, as the page's
        screen reader elements hold it (in PAGE, or the test's page)."""
        return (page or self.page).evaluate("""(() => {
            const roots = [document], found = [];
            while (roots.length) {
                for (const element of roots.pop().querySelectorAll("*")) {
                    if (element.shadowRoot) {
                        roots.push(element.shadowRoot);
                    }
                    if (element.getAttribute("aria-label") === %s) {
                        found.push(element.value);
                    }
                }
            }
            return found.length === 1 ? found[0] : found;
        })()""" % json.dumps(name))

    def rows(self, panel, expected, timeout=15):
        for unit, weights in zip(("Std", "Min", "Sek"), expected):
            self.page.wait_for_row(unit, panel, weights, timeout)

    def wait_for_box_icon(self, title, kind):
        """Waits until the box TITLE shows its icon at the left of its text:
        Qt's red cross ("critical") or blue i ("information")."""
        page = self.page
        hue = {"critical": lambda r, g, b: r > 160 and g < 100 and b < 100,
               "information": lambda r, g, b: b > 160 and r < 100}[kind]

        def judge(shot):
            colours = {shot.rgb[i:i + 3] for i in range(0, len(shot.rgb), 3)}
            return None if any(hue(*c) for c in colours) else f"no {kind} icon's colour"

        def take():
            x, y = page.wait_for_window(title)["client"][:2]
            return page.screenshot((x, y, 64, 64))

        browser.screen.wait_for_picture(take, judge, 10, f'the {kind} icon in "{title}"',
                                        lambda shot: page.keep(shot, f"icon-{kind}"), browser.POLL)

    def close_box(self, title, key="Enter"):
        self.page.wait_for_window(title)
        self.page.key(key)
        self.page.wait_until_gone(title)

    def check_the_hours_field_takes(self, digits, weights):
        """After a refused value: the board is dark, and the keyboard is back
        in the hours field, whose "00" two backspaces clear for DIGITS."""
        page = self.page
        self.rows("Prog", ([], [], []))
        page.key("Backspace")
        page.key("Backspace")
        page.type(digits)
        page.wait_for_row("Std", "Prog", weights)


class Appearance(PageCase):
    def test_window_is_centred_with_its_title_on_a_german_page(self):
        page = self.page
        self.assertEqual(page.evaluate("document.title"), TITLE)
        self.assertEqual(page.evaluate("document.documentElement.lang"), "de")
        self.assertEqual(page.evaluate("document.querySelector('link[rel=icon]').href"),
                         page.server.url + "quindelo.png")
        window = page.main_window()
        self.assertEqual(window["client"][2:], [WIN_W, WIN_H])
        x, y, w, h = window["outer"]
        view_w, view_h = page.viewport()
        self.assertLessEqual(abs(x + w / 2 - view_w / 2), 1, window)
        self.assertLessEqual(abs(y + h / 2 - view_h / 2), 1, window)
        self.assertGreater(window["client"][1], y, "no title bar above the window")
        # The reading hint stands below the window, not over it.
        hint = page.evaluate(
            "(() => { const h = document.getElementById('hint');"
            " return h.hidden ? null : h.getBoundingClientRect().top; })()")
        self.assertIsNotNone(hint, "the hint under the window is hidden")
        self.assertGreaterEqual(hint, y + h)
        # The title bar's name is drawn in a sans-serif, not in the browser's
        # default font (serif in Firefox): as wide as the same text in its
        # font, and not as wide as in serif.
        widths = page.evaluate("""(() => {
          const name = document.getElementById('qt-shadow-container').shadowRoot
            .querySelector('.title-bar .window-name');
          const range = document.createRange();
          range.selectNodeContents(name);
          const style = getComputedStyle(name);
          const width = (family) => {
            const probe = document.createElement('span');
            probe.style.cssText = `position: absolute; white-space: nowrap;
              font-size: ${style.fontSize}; font-family: ${family}`;
            probe.textContent = name.textContent;
            document.body.append(probe);
            const w = probe.getBoundingClientRect().width;
            probe.remove();
            return w;
          };
          return [style.fontFamily, range.getBoundingClientRect().width,
                  width(style.fontFamily), width('serif')];
        })()""")
        family, drawn, sans, serif = widths
        self.assertIn("sans-serif", family)
        self.assertLess(abs(drawn - sans), 0.5, widths)
        self.assertGreater(abs(drawn - serif), 1, widths)
        # The title bar's buttons have their pictures (a host's policy
        # refuses them as data: URLs).
        close = page.evaluate("""(() => {
          const buttons = document.getElementById('qt-shadow-container').shadowRoot
            .querySelectorAll('.title-bar .action-button');
          const r = buttons[buttons.length - 1].getBoundingClientRect();
          return [r.x, r.y, r.width, r.height];
        })()""")
        self.assertGreater(page.screenshot(close).dark_pixels(), 4, "the close button's picture")
        # Served as a strict host serves it; setUp saw the page start. (The
        # page is fetched once more for its header.)
        self.fetches_allowed = True
        served = page.evaluate("fetch(location.href).then("
                               "(r) => r.headers.get('Content-Security-Policy'))")
        self.assertEqual(served, browser.CSP)
        # Nothing is kept in the browser.
        kept = page.evaluate(
            "(async () => [document.cookie, localStorage.length, sessionStorage.length,"
            " (await indexedDB.databases()).length])()")
        self.assertEqual(kept, ["", 0, 0, 0])
        # The start is quiet: no exception, thrown or taken for one, is
        # spoken of on the console.
        said = [text for _, text in page.console() if "exception" in text.lower()]
        self.assertEqual(said, [], "the start speaks of an exception")


class HiDpi(PageCase):
    scale = 2.0

    def test_window_keeps_its_size_and_draws_at_the_device_pixel_ratio(self):
        window = self.page.main_window()
        self.assertEqual(window["client"][2:], [WIN_W, WIN_H])
        x, y = self.page.client_origin()
        image = self.page.screenshot((x, y, WIN_W, WIN_H))
        self.assertEqual((image.width, image.height), (2 * WIN_W, 2 * WIN_H))
        # A dark programmable LED: outline at its edge, fill inside, in
        # device pixels.
        gx, gy = browser.PANELS["Prog"]
        left, top = gx + browser.LED_LEFTS[0], gy + browser.LED_TOPS["Std"]
        self.assertEqual(image.pixel(2 * left + 20, 2 * top + 20), browser.DARK)
        self.assertEqual(image.pixel(2 * left + 20, 2 * top), "FFFFFF")


class Ticking(PageCase):
    # A zone whose hour differs from UTC's by a fraction, so that the
    # browser's zone, and not the machine's, must be what is shown.
    timezone = "Asia/Kathmandu"

    def browser_time(self):
        return self.page.evaluate("(() => { const d = new Date();"
                                  " return [d.getHours(), d.getMinutes(), d.getSeconds()]; })()")

    def test_system_panel_shows_the_browsers_local_time_every_second(self):
        page = self.page
        # Until the first tick the panel shows 00:00:00.
        page.wait_for(lambda: any(page.led_row(unit, "Akt") for unit in ("Std", "Min", "Sek")),
                      10, "the first tick")
        seen = []
        for _ in browser.deadline_loop(30):
            before = self.browser_time()
            row = page.led_row("Sek", "Akt")
            after = self.browser_time()
            value = sum(row)
            if not seen or seen[-1] != value:
                seen.append(value)
                self.assertIn(value, {before[2], after[2]},
                              f"seconds LEDs {row} between {before} and {after}")
            if len(seen) >= 4:
                break
        self.assertGreaterEqual(len(seen), 4, f"the seconds LEDs showed only {seen} in 30 s")
        for step in zip(seen, seen[1:]):
            self.assertEqual((step[0] + 1) % 60, step[1], f"the seconds went {seen}")
        hours, minutes = sum(page.led_row("Std", "Akt")), sum(page.led_row("Min", "Akt"))
        now = self.browser_time()
        self.assertEqual(hours, now[0], "hours LEDs against the browser's zone")
        self.assertIn(minutes, {now[1], (now[1] - 1) % 60})


class Keyboard(PageCase):
    def test_typing_24_lights_16_and_8(self):
        # The hours field has the focus, its text selected.
        self.page.key("2")
        self.page.wait_for_row("Std", "Prog", [2])
        self.page.key("4")
        self.page.wait_for_row("Std", "Prog", [16, 8])

    def test_75_shows_fehler_and_enter_gives_the_field_the_keyboard_back(self):
        page = self.page
        page.type("75")
        box = page.wait_for_window("Fehler")
        self.assertGreater(box["z"], page.main_window()["z"], "the box is not above the window")
        self.wait_for_box_icon("Fehler", "critical")
        # Behind the box, moved aside, the clock goes on.
        page.move_window_aside("Fehler")
        first = page.led_row("Sek", "Akt")
        page.wait_for(lambda: page.led_row("Sek", "Akt") != first, 5, "a tick behind the box")
        self.close_box("Fehler")
        self.check_the_hours_field_takes("9", [8, 1])

    def test_a_letter_is_reported_under_the_programs_title(self):
        self.page.type("1")
        self.page.wait_for_row("Std", "Prog", [1])
        self.page.key("x")
        # The title rule leaves the first letter of the program's name as it
        # is, as for the desktop's program file quindelo.
        self.close_box("quindelo")
        # The field keeps the rejected text and its row its last pattern.
        self.page.wait_for_row("Std", "Prog", [1])

    def test_a_dead_key_puts_its_accent_on_the_next_letter(self):
        # A browser hands a dead key over as the key "Dead" with the code of
        # the key pressed (Option+U on a Mac keyboard: a diaeresis); Qt reads
        # the accent from the code, and the next "u" becomes "ü". No driver
        # sends a dead key, so the page is handed the events as a keyboard
        # sends them, at the element with the focus.
        page = self.page
        page.evaluate("""(() => {
            let target = document.activeElement;
            while (target.shadowRoot && target.shadowRoot.activeElement) {
                target = target.shadowRoot.activeElement;
            }
            for (const [type, key] of [["keydown", "Dead"], ["keyup", "Dead"],
                                       ["keydown", "u"], ["keyup", "u"]]) {
                target.dispatchEvent(new KeyboardEvent(
                    type, {key, code: "KeyU", bubbles: true, composed: true, cancelable: true}));
            }
        })()""")
        self.close_box("quindelo")
        self.assertEqual(self.field_text("Stunden, Frei Programmierbar"), "ü")

    def test_a_lone_minus_is_reported_and_minus_5_refused(self):
        page = self.page
        page.key("-")
        self.close_box("quindelo")
        # The field kept "-"; with the 5 it reads -5, out of range.
        page.key("5")
        self.close_box("Fehler", key="Space")
        self.check_the_hours_field_takes("12", [8, 4])

    @needs("shift_tab")
    def test_tab_order_enter_and_space(self):
        page = self.page
        page.key("Tab")
        page.type("7")
        page.wait_for_row("Min", "Prog", [4, 2, 1])
        # Seconds, Abbrechen, Information; Enter presses the focused button.
        for _ in range(3):
            page.key("Tab")
        page.key("Enter")
        self.close_box("Informationen", key="Space")
        # Back on Information: Shift+Tab to Abbrechen, Space resets.
        page.key("Tab", ["Shift"])
        page.key("Space")
        page.wait_for_row("Min", "Prog", [])
        # Abbrechen, Information, Schließen, and round to the hours field.
        for _ in range(3):
            page.key("Tab")
        page.type("5")
        page.wait_for_row("Std", "Prog", [4, 1])
        page.key("a", ["Alt"])
        page.wait_for_row("Std", "Prog", [])

    def test_alt_i_shows_informationen_and_escape_closes_it(self):
        page = self.page
        page.key("i", ["Alt"])
        self.wait_for_box_icon("Informationen", "information")
        page.move_window_aside("Informationen")
        first = page.led_row("Sek", "Akt")
        page.wait_for(lambda: page.led_row("Sek", "Akt") != first, 5, "a tick behind the box")
        self.close_box("Informationen", key="Escape")
        # The keyboard is back in the hours field, its text still selected.
        page.type("3")
        page.wait_for_row("Std", "Prog", [2, 1])

    @needs("clipboard")
    def test_pasting_two_characters(self):
        page = self.page
        page.allow_clipboard()
        page.evaluate("navigator.clipboard.writeText('$A')", gesture=True)
        page.key("Tab")
        page.key("Tab")
        page.key("v", ["Control"])
        page.wait_for_row("Sek", "Prog", [8, 2])

    @needs("clipboard")
    def test_pasting_an_hour_out_of_range_shows_fehler(self):
        page = self.page
        page.allow_clipboard()
        page.evaluate("navigator.clipboard.writeText('75')", gesture=True)
        page.key("v", ["Control"])
        self.close_box("Fehler")
        self.check_the_hours_field_takes("9", [8, 1])

    def test_a_letter_left_by_tab_is_reported_once_more(self):
        # Leaving pads it to "0x", which fails again: the box opens from
        # the focus moving on.
        page = self.page
        page.key("x")
        self.close_box("quindelo")
        page.key("Tab")
        self.close_box("quindelo")
        # The keyboard went on to the minutes field.
        page.type("7")
        page.wait_for_row("Min", "Prog", [4, 2, 1])


class BrowserLanguage(PageCase):
    """Qt takes the browser's language for its system locale, whose day and
    month names its build keeps only for German (and C): whatever the
    language, the page shows the same digits, boxes and buttons, pixel for
    pixel, as for a browser in German."""

    languages = ("de-DE",)
    OTHERS = ("de-AT", "de-CH", "en-US", "fr-FR", "ar-EG", "ja-JP")

    def seen(self, page):
        """The hours field's digits as typed, and the range box and the
        information box as Qt draws them."""
        page.type("24")
        page.wait_for_row("Std", "Prog", [16, 8])
        digits = self.field_text("Stunden, Frei Programmierbar", page)
        page.key("Backspace")
        page.key("Backspace")
        page.type("75")
        boxes = [self.box_picture(page, "Fehler")]
        page.key("Enter")
        page.wait_until_gone("Fehler")
        page.key("i", ["Alt"])
        boxes.append(self.box_picture(page, "Informationen"))
        page.key("Escape")
        page.wait_until_gone("Informationen")
        return digits, boxes

    @staticmethod
    def box_picture(page, title):
        """What Qt draws of the box, once two screenshots in a row agree. Its
        title bar is the browser's: WebKitGTK draws its text a little
        otherwise in a Japanese or Arabic process locale, whatever Qt does."""
        last = None
        for _ in browser.screen.deadline_loop(15, browser.POLL):
            shot = page.screenshot(tuple(page.wait_for_window(title)["client"]))
            if last is not None and shot == last:
                return shot
            last = shot
        raise Failure(f'"{title}" did not hold still')

    @staticmethod
    def difference(theirs, ours):
        """Where two pictures differ, for the failure's message."""
        if (theirs.width, theirs.height) != (ours.width, ours.height):
            return f"{theirs.width}x{theirs.height} against {ours.width}x{ours.height}"
        spots = [(x, y) for y in range(ours.height) for x in range(ours.width)
                 if theirs.pixel(x, y) != ours.pixel(x, y)]
        xs, ys = [x for x, _ in spots], [y for _, y in spots]
        return f"{len(spots)} pixels within x {min(xs)}-{max(xs)}, y {min(ys)}-{max(ys)}"

    def test_every_language_sees_the_page_as_german_does(self):
        digits, boxes = self.seen(self.page)
        self.assertEqual(digits, "24")
        for language in self.OTHERS:
            with self.subTest(language=language), Session(
                    PAGE, f"language-{language}", languages=[language]) as page:
                page.open()
                self.assertEqual(page.evaluate("navigator.language"), language)
                their_digits, their_boxes = self.seen(page)
                self.assertEqual(their_digits, digits)
                for title, theirs, ours in zip(("Fehler", "Informationen"), their_boxes, boxes):
                    if theirs != ours:
                        page.keep(theirs, f"box-{title}")
                        page.keep(ours, f"box-{title}-de-DE")
                        page.failed = True
                        self.fail(f'"{title}" drawn otherwise than in German: '
                                  + self.difference(theirs, ours))
                self.assertEqual(page.errors(), [], "the page's console has errors")


class Mouse(PageCase):
    def field_image(self, unit):
        x0, y0 = self.page.client_origin()
        gx, gy = browser.PANELS["Prog"]
        return self.page.screenshot(
            (x0 + gx + browser.FIELD_LEFTS[unit], y0 + gy + browser.FIELD_TOP, 20, 23)).rgb

    @needs("shift_tab")
    def test_an_led_click_shows_its_digits_and_leaves_the_focus(self):
        page = self.page
        zeros = self.field_image("Min")
        page.click(*page.led_centre("Min", 8, "Prog"))
        page.wait_for_row("Min", "Prog", [8])

        def changed():
            image = self.field_image("Min")
            return image if image != zeros else None

        # The field may be drawn a frame after the LED.
        clicked = page.wait_for(changed, 5, "the minutes field to show something else than 00")
        # The hours field kept the keyboard: a digit replaces its selection.
        page.type("5")
        page.wait_for_row("Std", "Prog", [4, 1])
        # Typed 08, the minutes field looks as the click made it.
        page.click_button("Abbrechen")
        page.wait_for_row("Min", "Prog", [])
        # From the Abbrechen button back over the seconds to the minutes.
        page.key("Tab", ["Shift"])
        page.key("Tab", ["Shift"])
        page.type("08")
        page.key("Tab")
        page.wait_for_row("Min", "Prog", [8])
        page.wait_for(lambda: self.field_image("Min") == clicked, 5, "the typed 08 to look as the clicked one")

    def test_a_letter_left_by_a_click_into_another_field_is_reported_once_more(self):
        page = self.page
        page.key("x")
        self.close_box("quindelo")
        gx, gy = browser.PANELS["Prog"]
        page.click_in_window(gx + browser.FIELD_LEFTS["Min"] + 10, gy + browser.FIELD_TOP + 11)
        # The box opened under the pressed button: a click of its own gives
        # it the keyboard.
        x, y, w, h = page.wait_for_window("quindelo")["client"]
        page.click(x + w / 2, y + 10)
        self.close_box("quindelo")
        # A click on the window works again.
        page.click(*page.led_centre("Min", 8, "Prog"))
        page.wait_for_row("Min", "Prog", [8])

    def test_the_information_button_opens_informationen(self):
        self.page.click_button("Information")
        self.close_box("Informationen", key="Space")


UNIT_WORDS = {"Std": "Stunden", "Min": "Minuten", "Sek": "Sekunden"}
PANEL_TITLES = {"Prog": "Frei Programmierbar", "Akt": "Aktuelle Systemzeit"}


class ScreenReader(PageCase):
    """What a screen reader reads, from the browser's accessibility tree:
    every control with its German name, role and state, as on the desktop."""

    required = ("accessible_search",)
    UNIT_WORDS = UNIT_WORDS
    PANEL_TITLES = PANEL_TITLES
    FIELDS = [f"{word}, {title}" for title in PANEL_TITLES.values() for word in UNIT_WORDS.values()]
    LEDS = [f"{word} {weight}, {title}" for title in PANEL_TITLES.values()
            for word in UNIT_WORDS.values() for weight in browser.WEIGHTS]
    BUTTONS = {"Abbrechen": "Alt+A", "Information": "Alt+I", "Schließen": "Alt+S"}

    def tree(self):
        return self.page.accessibility_tree()

    def named(self, nodes, name):
        """The one control of that name (not the text inside it)."""
        found = [n for n in nodes if n["name"] == name
                 and n["role"] not in ("StaticText", "InlineTextBox")]
        self.assertEqual(len(found), 1, f'"{name}" in {[(n["role"], n["name"]) for n in nodes]}')
        return found[0]

    def checked(self, nodes, unit, panel):
        """The weights whose LED the tree calls checked."""
        words = f"{self.UNIT_WORDS[unit]} %d, {self.PANEL_TITLES[panel]}"
        return [w for w in browser.WEIGHTS
                if self.named(nodes, words % w).get("checked") == "true"]

    def test_every_control_is_found_by_its_german_name_and_role_and_no_text_as_a_text_box(self):
        page = self.page
        page.wait_for(lambda: len(page.find_accessible("checkbox")) == len(self.LEDS), 15,
                      "the LEDs as check boxes")
        for role, names in (("textbox", self.FIELDS), ("checkbox", self.LEDS),
                            ("button", self.BUTTONS)):
            for name in names:
                self.assertEqual(len(page.find_accessible(role, name)), 1, f'the {role} "{name}"')
        # The six fields are the only text boxes: the window's texts (its
        # heading, the captions, the weights) are none.
        self.assertCountEqual(page.find_accessible("textbox"), self.FIELDS)
        # The window is named by its title.
        self.assertEqual(page.find_accessible("region"), [TITLE])

    @needs("accessibility_tree")
    def test_every_field_led_and_button_has_its_german_name_role_and_state(self):
        nodes = self.page.wait_for(
            lambda: (lambda t: t if any(n["role"] == "checkbox" for n in t) else None)(self.tree()),
            15, "the controls in the accessibility tree")
        english = [n["name"] for n in nodes if "Screen Reader" in n["name"]]
        self.assertEqual(english, [], "an English switch for the screen reader")
        for panel, title in self.PANEL_TITLES.items():
            for unit, word in self.UNIT_WORDS.items():
                field = self.named(nodes, f"{word}, {title}")
                self.assertEqual(field["role"], "textbox", field)
                self.assertEqual(field.get("readonly") == "true", panel == "Akt", field)
                for weight in browser.WEIGHTS:
                    led = self.named(nodes, f"{word} {weight}, {title}")
                    self.assertEqual(led["role"], "checkbox", led)
                    self.assertIn(led.get("checked"), ("true", "false"), led)
        for name, keys in self.BUTTONS.items():
            button = self.named(nodes, name)
            self.assertEqual(button["role"], "button", button)
            self.assertEqual(button.get("keyshortcuts"), keys, button)
        # The window's texts are read as text, as the desktop's labels are.
        texts = {n["name"] for n in nodes if n["role"] == "StaticText"}
        for text in (TITLE, "Digital", "Binär", "Std", "Min", "Sek", ":", "32", "1"):
            self.assertIn(text, texts, "a text of the window not read as text")

    @needs("accessibility_tree")
    def test_leds_and_fields_follow_the_board_and_the_tick(self):
        page = self.page
        page.type("13")
        page.wait_for_row("Std", "Prog", [8, 4, 1])
        page.wait_for(lambda: self.checked(self.tree(), "Std", "Prog") == [8, 4, 1], 5,
                      "the hours LEDs checked as lit")
        self.assertEqual(self.named(self.tree(), "Stunden, Frei Programmierbar")["value"], "13")
        # The seconds the tree reads stand between two pictures of the panel.
        seen = set()
        for _ in browser.deadline_loop(15):
            before = sum(page.led_row("Sek", "Akt"))
            nodes = self.tree()
            after = sum(page.led_row("Sek", "Akt"))
            read = sum(self.checked(nodes, "Sek", "Akt"))
            self.assertIn(read, {before, after}, "the seconds LEDs in the tree")
            field = self.named(nodes, "Sekunden, Aktuelle Systemzeit")["value"]
            self.assertIn(int(field), {before, after}, "the seconds field in the tree")
            seen.add(read)
            if len(seen) >= 3:
                break
        self.assertGreaterEqual(len(seen), 3, f"the tree's seconds were only {seen}")

    @needs("accessibility_tree")
    def test_a_boxs_text_is_read(self):
        self.page.type("75")
        self.page.wait_for_window("Fehler")
        text = "Bitte geben Sie einen gültigen Wert für die Stunden (0-24) ein!"
        self.page.wait_for(
            lambda: any(text in n["name"] or text in n["value"] for n in self.tree()), 10,
            "the box's text in the accessibility tree")
        self.close_box("Fehler")


class Touch(PageCase):
    """A tablet: a tap on a field brings up a numeric on-screen keyboard, and
    what it inserts reaches the field as typing would."""

    required = ("touch",)

    def prepare(self):
        self.page.emulate_touch()

    def keyboard_element(self):
        """The element that has the browser's keyboard: tag and inputmode."""
        return self.page.evaluate(
            "(() => { let e = document.activeElement;"
            " while (e && e.shadowRoot && e.shadowRoot.activeElement) e = e.shadowRoot.activeElement;"
            " return e ? [e.tagName, e.inputMode] : null; })()")

    def tap_field(self, unit):
        x0, y0 = self.page.client_origin()
        gx, gy = browser.PANELS["Prog"]
        self.page.tap(x0 + gx + browser.FIELD_LEFTS[unit] + 10, y0 + gy + browser.FIELD_TOP + 11)
        self.page.wait_for(lambda: self.keyboard_element() == ["INPUT", "numeric"], 5,
                           "a numeric text element with the keyboard")

    def test_a_tapped_field_takes_inserted_text_up_to_two_characters(self):
        page = self.page
        self.tap_field("Min")
        # A reader names the element with the keyboard as the field it types into.
        self.assertEqual(page.focused_accessible(), ("textbox", "Minuten, Frei Programmierbar"))
        page.insert_text("13")
        page.wait_for_row("Min", "Prog", [8, 4, 1])
        page.insert_text("7")
        time.sleep(0.3)
        self.assertEqual(page.led_row("Min", "Prog"), [8, 4, 1], "a third character got in")

    def test_after_a_range_box_the_keyboard_is_back_in_the_field(self):
        page = self.page
        self.tap_field("Std")
        page.insert_text("75")
        self.close_box("Fehler")
        self.rows("Prog", ([], [], []))
        page.wait_for(lambda: self.keyboard_element() == ["INPUT", "numeric"], 5,
                      "the numeric keyboard back in the field")
        page.insert_text("9")
        page.wait_for_row("Std", "Prog", [8, 1])

    def test_a_tap_on_an_led_lights_it(self):
        self.page.tap(*self.page.led_centre("Sek", 4, "Prog"))
        self.page.wait_for_row("Sek", "Prog", [4])


class Ending(PageCase):
    def test_schliessen_ends_quindelo_and_the_page_offers_a_new_start(self):
        page = self.page
        page.click_button("Schliessen")
        self.ended()
        self.assertIsNone(page.main_window(), "the window is still on the page")
        button = page.evaluate(
            "(() => { const b = document.getElementById('restart');"
            " if (b.hidden) return null; const r = b.getBoundingClientRect();"
            " return [b.textContent, r.x + r.width / 2, r.y + r.height / 2]; })()")
        self.assertIsNotNone(button, "no button to start Quindelo again")
        self.assertEqual(button[0], "Quindelo neu starten")
        self.fetches_allowed = True
        page.expect_reload()
        page.click(button[1], button[2])
        page.wait_for(lambda: page.main_window() is not None, 60, "the main window again")


    def ended(self):
        self.page.wait_for(lambda: self.page.message_text() == "Quindelo ist beendet.", 15,
                           "the page to say that Quindelo has ended")

    def test_alt_s_ends_quindelo(self):
        self.page.key("s", ["Alt"])
        self.ended()

    def test_the_title_bars_close_button_ends_quindelo(self):
        close = self.page.evaluate(
            """(() => {
              const root = document.getElementById('qt-shadow-container').shadowRoot;
              const buttons = root.querySelectorAll('.title-bar .action-button');
              const r = buttons[buttons.length - 1].getBoundingClientRect();
              return [r.x + r.width / 2, r.y + r.height / 2];
            })()""")
        self.page.click(*close)
        self.ended()


class FailedStart(PageCase):
    """A page that cannot start: the German line it shows, not the window.
    Its console has the errors of the failure, which the test reads."""

    def start(self):
        self.page.navigate(self.page.server.url)

    def tearDown(self):
        pass

    def says(self, line, page=None):
        page = page or self.page
        try:
            page.wait_for(lambda: page.message_text() == line, 30, "the German line")
        except Failure:
            self.assertEqual(page.message_text(), line)


class NoWebAssembly(FailedStart):
    required = ("script_before_page",)

    def prepare(self):
        self.page.run_before_the_page("delete globalThis.WebAssembly;")

    def test_a_browser_without_webassembly_gets_one_german_line(self):
        self.says("Dieser Browser kann kein WebAssembly ausführen, daher läuft Quindelo hier nicht.")
        self.assertTrue(self.page.evaluate("document.getElementById('restart').hidden"),
                        "a button to try again where trying again cannot help")


class MissingFile(FailedStart):
    """A host that lacks one of the page's files (each by the name the build
    gave it)."""

    FILES = ("qtloader.js", "quindelo.js", "quindelo.wasm")

    def setUp(self):
        # Each file's case has a page of its own.
        pass

    def test_each_missing_file_is_said_in_german_with_a_button_and_detailed_in_the_console(self):
        for name in self.FILES:
            with self.subTest(file=name), Session(PAGE, f"missing-{name}") as page:
                page.server.missing.add("/" + browser.page_file(PAGE, name))
                page.navigate(page.server.url)
                self.says("Quindelo konnte nicht geladen werden. Versuchen Sie es später noch einmal.",
                          page)
                self.assertTrue(page.evaluate("!document.getElementById('restart').hidden"),
                                "no button to try again")
                details = [text for level, text in page.errors() if text.startswith("Quindelo:")]
                self.assertTrue(details, f"no detail in the console: {page.console()}")


class Harness(PageCase):
    """The drivers themselves: what they must not let pass."""

    def start(self):
        pass

    def tearDown(self):
        pass

    def test_a_start_that_fails_half_way_leaves_nothing_running(self):
        class Broken(Session):
            def launch(self, stack):
                super().launch(stack)
                raise Failure("a step after the browser's start failed")

        before = set(browser.descendants(os.getpid()))
        broken = Broken(PAGE, "broken")
        with self.assertRaises(Failure):
            with broken:
                pass
        self.addCleanup(shutil.rmtree, broken.folder, True)
        if hasattr(broken, "display"):
            self.addCleanup(shutil.rmtree, broken.display.dir, True)
        # The test's own browser may start processes of its own meanwhile.
        ours = {self.page.pid, *browser.descendants(self.page.pid)}
        left = set(browser.descendants(os.getpid())) - before - ours
        self.assertEqual(left, set(), "processes left running after a failed start")
        with self.assertRaises(OSError, msg="the page's server still answers"):
            with socket.create_connection(("127.0.0.1", broken.server.port), timeout=2):
                pass

    def loaded(self):
        self.page.navigate(self.page.server.url)
        self.page.wait_for(lambda: self.page.evaluate("document.readyState") == "complete", 30,
                           "the page loaded")

    def test_a_script_that_an_unexpected_reload_cuts_off_fails(self):
        self.loaded()
        # Reloads the page once, under the script; asked again, it would
        # answer from the new page.
        with self.assertRaises(Failure):
            self.page.evaluate(
                "sessionStorage.getItem('reloaded') ? 'again'"
                " : (sessionStorage.setItem('reloaded', '1'), setTimeout(() => location.reload(), 50),"
                " new Promise((done) => setTimeout(() => done('not cut off'), 5000)))")

    def test_a_crashed_page_fails_the_console_check(self):
        self.loaded()
        shown = [pid for pid in browser.descendants(self.page.pid) if process_has(pid, Session.PAGE_PROCESS)]
        self.assertTrue(shown, "no process of the browser shows the page")
        for pid in shown:
            os.kill(pid, signal.SIGKILL)
        for _ in browser.deadline_loop(10):
            try:
                errors = self.page.errors()
            except Failure:
                return
            if errors:
                return
        self.fail(f"the console of a crashed page reads {errors}")


def process_has(pid, marker):
    try:
        with open(f"/proc/{pid}/cmdline", "rb") as cmdline:
            return marker in cmdline.read()
    except OSError:
        return False


def main():
    global PAGE, ENGINE, Session
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("page", help="the page's folder (build/web)")
    add_engine_argument(parser)
    args, rest = parser.parse_known_args()
    PAGE, ENGINE = os.path.abspath(args.page), args.engine
    Session = session_class(ENGINE, tests=True)
    print(f"Engine: {Session.describe()}", flush=True)
    unittest.main(argv=[sys.argv[0], *rest], verbosity=2)


if __name__ == "__main__":
    main()
