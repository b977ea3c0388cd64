"""Quindelo's web page in a browser, driven by keys and the mouse: the same
cases in every engine, each over its own driver.

Usage: page_test.py PAGE_FOLDER [--engine chromium|firefox|webkit] [unittest arguments]
"""

import importlib
import os
import sys
import time
import unittest

import browser
from browser import TITLE, WIN_H, WIN_W, Failure

PAGE = None
# The engine's driver module: chromium, firefox or webkit.
ENGINES = {"chromium": "chromium", "firefox": "firefox", "webkit": "webkit"}
ENGINE = "chromium"
Session = None


class PageCase(unittest.TestCase):
    """One fresh browser and page per test; the page's console must stay
    free of errors, and nothing may be fetched once the page is up."""

    scale = 1.0
    timezone = None

    def setUp(self):
        self.page = Session(PAGE, self.id().rsplit(".", 1)[-1], scale=self.scale,
                            timezone=self.timezone)
        self.fetches_allowed = False
        self.starting(self.page.open)

    def starting(self, start):
        """prepare(), then start; a setUp that fails or skips leaves no browser
        behind, as tearDown does not run after it."""
        try:
            self.prepare()
            start()
        except BaseException:
            self.page.close(False)
            raise

    def prepare(self):
        pass

    def tearDown(self):
        failed = False
        try:
            errors = self.page.errors()
            self.assertEqual(errors, [], "the page's console has errors")
            if not self.fetches_allowed:
                self.assertEqual(self.page.requests_after(self.page.loaded_at), [],
                                 "the page fetched files after it was up")
        except AssertionError:
            failed = True
            raise
        finally:
            outcome = getattr(self, "_outcome", None)
            if outcome is not None and not getattr(outcome, "success", True):
                failed = True
            self.page.close(failed)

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
        self.rows("Prog", ([], [], []))
        page.key("Backspace")
        page.key("Backspace")
        page.type("9")
        page.wait_for_row("Std", "Prog", [8, 1])

    def test_a_letter_is_reported_under_the_programs_title(self):
        self.page.key("x")
        # The title rule leaves the first letter of the program's name as it
        # is, as for the desktop's program file quindelo.
        self.close_box("quindelo")
        # The field keeps the rejected text and its row its last pattern.
        self.page.wait_for_row("Std", "Prog", [])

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

    def test_pasting_two_characters(self):
        page = self.page
        page.allow_clipboard()
        page.evaluate("navigator.clipboard.writeText('$A')", gesture=True)
        page.key("Tab")
        page.key("Tab")
        page.key("v", ["Control"])
        page.wait_for_row("Sek", "Prog", [8, 2])

    def test_pasting_an_hour_out_of_range_shows_fehler(self):
        page = self.page
        page.allow_clipboard()
        page.evaluate("navigator.clipboard.writeText('75')", gesture=True)
        page.key("v", ["Control"])
        self.close_box("Fehler")
        self.rows("Prog", ([], [], []))

    def test_a_letter_left_by_tab_is_reported_once_more(self):
        # Leaving pads it to "0x", which fails again: the box opens from
        # the focus moving on.
        page = self.page
        page.key("x")
        self.close_box("quindelo")
        page.key("Tab")
        page.wait_for_window("quindelo")
        # Not closed here: in Chromium, in about one run in four, this box
        # stays, or comes back, however it is closed, by key or click (an
        # open fault of the page, seen only on this route).


class Mouse(PageCase):
    def field_image(self, unit):
        x0, y0 = self.page.client_origin()
        gx, gy = browser.PANELS["Prog"]
        return self.page.screenshot(
            (x0 + gx + browser.FIELD_LEFTS[unit], y0 + gy + browser.FIELD_TOP, 20, 23)).rgb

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
        page.wait_for_window("quindelo")
        # Not closed here, as after Tab: in Chromium, now and then, this box
        # stays, or comes back, however it is closed (an open fault).

    def test_the_information_button_opens_informationen(self):
        self.page.click_button("Information")
        self.close_box("Informationen", key="Space")


class ScreenReader(PageCase):
    """What a screen reader reads, from the browser's accessibility tree:
    every control with its German name, role and state, as on the desktop."""

    UNIT_WORDS = {"Std": "Stunden", "Min": "Minuten", "Sek": "Sekunden"}
    PANEL_TITLES = {"Prog": "Frei Programmierbar", "Akt": "Aktuelle Systemzeit"}

    def prepare(self):
        # Skips at once in an engine that hands out no tree.
        self.tree()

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
        for name, keys in (("Abbrechen", "Alt+A"), ("Information", "Alt+I"),
                           ("Schließen", "Alt+S")):
            button = self.named(nodes, name)
            self.assertEqual(button["role"], "button", button)
            self.assertEqual(button.get("keyshortcuts"), keys, button)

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
    """A page that cannot start: the German line it shows, not the window."""

    def setUp(self):
        self.page = Session(PAGE, self.id().rsplit(".", 1)[-1])
        self.starting(lambda: self.page.navigate(self.page.server.url))

    def tearDown(self):
        outcome = getattr(self, "_outcome", None)
        self.page.close(outcome is not None and not getattr(outcome, "success", True))

    def says(self, line):
        try:
            self.page.wait_for(lambda: self.page.message_text() == line, 30, "the German line")
        except Failure:
            self.assertEqual(self.page.message_text(), line)


class NoWebAssembly(FailedStart):
    def prepare(self):
        self.page.run_before_the_page("delete globalThis.WebAssembly;")

    def test_a_browser_without_webassembly_gets_one_german_line(self):
        self.says("Dieser Browser kann kein WebAssembly ausführen, daher läuft Quindelo hier nicht.")


class MissingProgram(FailedStart):
    def prepare(self):
        self.page.server.missing.add("/" + browser.page_file(PAGE, "quindelo.wasm"))

    def test_a_missing_program_file_is_said_in_german_and_detailed_in_the_console(self):
        self.says("Quindelo konnte nicht geladen werden. Versuchen Sie es später noch einmal.")
        self.assertTrue(self.page.evaluate("!document.getElementById('restart').hidden"),
                        "no button to try again")
        details = [text for level, text in self.page.errors() if text.startswith("Quindelo:")]
        self.assertTrue(details, f"no detail in the console: {self.page.console()}")


if __name__ == "__main__":
    PAGE = os.path.abspath(sys.argv.pop(1))
    if len(sys.argv) > 2 and sys.argv[1] == "--engine":
        ENGINE = sys.argv.pop(2)
        sys.argv.pop(1)
    Session = importlib.import_module(ENGINES[ENGINE]).Session
    print(f"Engine: {Session.describe()}", flush=True)
    unittest.main(verbosity=2)
