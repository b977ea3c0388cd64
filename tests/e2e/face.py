"""The program's face as the screen shows it: the LED rows, the system
time, the digit fields, and the layout's measures."""

import os
import time

from screen import LIT, DARK, PANELS, UNITS, WEIGHTS, FIELD_LEFTS, FIELD_TOP, FIELD_W, FIELD_H
from screen import led_origin as _led_origin


class Face:

    led_origin = staticmethod(_led_origin)

    def row_problem(self, shot, panel, unit):
        """The value an LED row shows, read from each cell's centre, and None;
        or None and what is wrong: a centre neither lit nor dark means the
        LEDs are not where they belong, or not drawn yet."""
        value = 0
        for i, weight in enumerate(WEIGHTS):
            x, y = self.led_origin(panel, unit, i)
            colour = shot.pixel(x + 10, y + 10)
            if colour == LIT:
                value += weight
            elif colour != DARK:
                return None, (f"LED {unit} {weight} of panel {panel} has the fill #{colour}, "
                              f"neither lit #{LIT} nor dark #{DARK}")
        return value, None

    def read_rows(self, shot, panel, strict=True):
        """The values of the panel's three rows; with STRICT off, None where
        one cannot be read."""
        rows = []
        for unit in UNITS:
            value, problem = self.row_problem(shot, panel, unit)
            if problem and strict:
                self.fail(f"{problem} (screenshot {self.keep(shot, 'unreadable.png')})")
            if problem:
                return None
            rows.append(value)
        return tuple(rows)

    def rows_seen(self, shot, panel):
        """The panel's rows in SHOT as a reading ("12:0:0"), or what makes
        them unreadable."""
        for unit in UNITS:
            value, problem = self.row_problem(shot, panel, unit)
            if problem:
                return problem
        return "%d:%d:%d" % self.read_rows(shot, panel)

    def wait_rows(self, panel, std, minutes, sek, seconds=5):
        """Screenshots until the panel's rows show these values (None for
        any); fails with the last reading."""
        wanted = (std, minutes, sek)

        def judge(shot):
            rows = self.read_rows(shot, panel, strict=False)
            if rows and all(w is None or w == r for w, r in zip(wanted, rows)):
                return None
            return f"panel {panel} shows {self.rows_seen(shot, panel)} in its LEDs"

        show = ":".join("-" if w is None else str(w) for w in wanted)
        return self.wait_screen(f"panel {panel} showing {show} in its LEDs", judge, seconds, "rows")

    def check_clock_rows(self, name, seconds=3):
        """The system-time LEDs show the local time, at the latest SECONDS
        from now (before its first tick the panel shows 00:00:00, and a window
        just uncovered may not be drawn yet). The ticks land just after each
        second boundary, but a busy machine may hold a tick or its repaint
        back: a second counts if a tick within 1.2 s before the screenshot,
        or during it, saw it. A panel that trails the clock by more never
        counts, however long this waits. Returns the seconds shown."""
        zone = os.environ.get("TZ", "unset")

        def judge(shot):
            rows = self.read_rows(shot, "Akt", strict=False)
            if rows is None:
                return self.rows_seen(shot, "Akt")
            before, after = shot.taken
            shown = "%02d:%02d:%02d" % rows
            accepted = [time.strftime("%H:%M:%S", time.localtime(n))
                        for n in range(int(before) - 2, int(after) + 1) if n + 1 > before - 1.2]
            if shown in accepted:
                return None
            return f"the system-time LEDs show {shown}, the local time was one of {' '.join(accepted)}"

        shot = self.wait_screen(f"the system-time LEDs showing the local time (TZ={zone})", judge, seconds, name)
        rows = self.read_rows(shot, "Akt")
        print(f"   system-time LEDs show {'%02d:%02d:%02d' % rows} (TZ={zone})")
        return rows[2]

    @staticmethod
    def field(shot, panel, unit):
        gx, gy = PANELS[panel]
        return shot.crop(gx + FIELD_LEFTS[unit], gy + FIELD_TOP, FIELD_W, FIELD_H)

    def field_point(self, panel, unit):
        """The middle of a digit field, on the screen."""
        gx, gy = PANELS[panel]
        x, y = self.client_geometry()[:2]
        return x + gx + FIELD_LEFTS[unit] + 10, y + gy + FIELD_TOP + 11

    def click_led(self, panel, unit, weight, repeat=1):
        """A real left click (or a fast double-click) in the middle of an LED."""
        lx, ly = self.led_origin(panel, unit, WEIGHTS.index(weight))
        x, y = self.client_geometry()[:2]
        self.click(x + lx + 10, y + ly + 10, repeat=repeat)

    def check_minutes_show_08(self, minutes_at_00):
        """After 08 was typed into the hours field and the minutes LED of weight
        8 clicked, the minutes field shows what the hours field shows, and not
        what it showed at 00. A click into the seconds field first takes the
        text cursor out of the hours field, so that both are plain "08"."""
        self.click(*self.field_point("Prog", "Sek"))

        def judge(shot):
            hours, minutes = self.field(shot, "Prog", "Std"), self.field(shot, "Prog", "Min")
            if hours != minutes:
                return "the minutes field does not look like the hours field with 08"
            if minutes == minutes_at_00:
                return "both look as the minutes field did with 00"
            return None

        return self.field(self.wait_screen("the minutes field showing 08, as the hours field does", judge, 5,
                                           "fields"), "Prog", "Min")

    # The layout's measures: a font wider than the one the window is laid
    # out for runs into the group frame or a field's bevel.

    def measure_caption(self, shot, gx, gy, width, name):
        """How many pixels of the group frame's top line show right of the
        caption; fewer than 4, and the caption reaches the frame's corner."""
        frame = shot.pixel(gx, gy + 120)
        top = next((y for y in range(gy, gy + 20) if shot.pixel(gx, y) == frame), None)
        if top is None:
            self.fail(f'no frame line found at the top of the group "{name}" '
                      f'(screenshot {self.keep(shot, "layout.png")})')
        run = 0
        for x in range(gx + width - 2, gx - 1, -1):
            if shot.pixel(x, top) != frame:
                break
            run += 1
        return f'caption "{name}": {run} px of frame right of it', run < 4

    def measure_field(self, shot, panel, unit):
        """The columns the digits' ink spans inside the field (2 to 17, within
        a bevel of two columns each side). The digits are cut when the bevel
        differs in some row from a row above the text, or the last column
        inside it holds ink."""
        crop = self.field(shot, panel, unit)
        overdrawn, left, right = 0, 99, -1
        paper = crop.pixel(10, 3)
        for y in range(2, 21):
            overdrawn += sum(1 for bx in (0, 1, 18, 19) if crop.pixel(bx, y) != crop.pixel(bx, 3))
            for x in range(2, 18):
                if crop.pixel(x, y) != paper:
                    left, right = min(left, x), max(right, x)
        cuts = (f", bevel overdrawn in {overdrawn} pixels" if overdrawn else "") + (
            ", ink in the last column" if right == 17 else "")
        ink = "no ink" if right < 0 else f"ink in columns {left} to {right}"
        return f"digits of {unit} in panel {panel}: {ink}{cuts}", bool(cuts)

    def measure_texts(self, shot):
        """The figures of both captions and all six digit fields, printed;
        returns the names of those that do not fit."""
        figures = [self.measure_caption(shot, *PANELS["Prog"], 147, "Frei Programmierbar"),
                   self.measure_caption(shot, *PANELS["Akt"], 147, "Aktuelle Systemzeit")]
        figures += [self.measure_field(shot, p, u) for p in ("Prog", "Akt") for u in UNITS]
        for line, _ in figures:
            print(f"  {line}")
        return [line.split(":")[0] for line, cut in figures if cut]

    def check_texts_fit(self, shot):
        cuts = self.measure_texts(shot)
        if cuts:
            self.fail(f"these do not fit: {', '.join(cuts)} (screenshot {self.keep(shot, 'layout.png')})")
        print("   both captions and all six digit fields fit")
