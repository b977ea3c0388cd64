"""The window as every end-to-end test sees it, whatever draws it (an X
server, a compositor, Wine or a browser): its layout in pixels and its
colours, pictures of the screen, and the wait loop. The X11 driver and the
browser driver both build on it.
"""

import struct
import time
import zlib

TITLE = "Quindelo (V2.0)"
TITLE_RE = r"^Quindelo \(V2\.0\)$"
WIN_W, WIN_H = 348, 395
LIT, DARK, OUTLINE = "FF00FF", "000000", "FFFFFF"
# Top-left corners of the two group boxes in the window.
PANELS = {"Prog": (8, 80), "Akt": (192, 80)}
# LED cells (20 x 20) inside a group box: columns by weight, rows by unit.
WEIGHTS = (32, 16, 8, 4, 2, 1)
LED_LEFTS = (11, 32, 53, 74, 95, 116)
LED_TOPS = {"Std": 154, "Min": 175, "Sek": 196}
UNITS = ("Std", "Min", "Sek")
# Digit fields (20 x 23) inside a group box.
FIELD_LEFTS = {"Std": 11, "Min": 39, "Sek": 67}
FIELD_TOP, FIELD_W, FIELD_H = 54, 20, 23
# The buttons at the foot of the window: left edges, top, size.
BUTTONS = {"Abbrechen": 8, "Information": 121, "Schliessen": 234}
BUTTON_TOP, BUTTON_W, BUTTON_H = 357, 105, 28


class Failure(AssertionError):
    pass


def deadline_loop(seconds, interval=0.1):
    """Yields until SECONDS have passed, at least once, pausing between."""
    end = time.monotonic() + seconds
    while True:
        yield
        if time.monotonic() >= end:
            return
        time.sleep(interval)


def wait_for_picture(take, judge, seconds, what, keep, interval=0.1):
    """Takes pictures with TAKE until JUDGE, given each, returns None: what it
    waits for is there. JUDGE otherwise says what it sees instead. Returns the
    first good picture; after SECONDS, fails with WHAT, the last of JUDGE's
    words and the last picture, saved by KEEP (which returns its path)."""
    for _ in deadline_loop(seconds, interval):
        picture = take()
        seen = judge(picture)
        if seen is None:
            return picture
    raise Failure(f"{what}: not so within {seconds} s; last seen: {seen} (screenshot {keep(picture)})")


def led_origin(panel, unit, index):
    """The top-left corner of an LED cell in the window's client area."""
    gx, gy = PANELS[panel]
    return gx + LED_LEFTS[index], gy + LED_TOPS[unit]


def face_problem(shot, scale=1):
    """What in SHOT, a picture of the client area at SCALE device pixels to
    a pixel, shows that the window's face is not drawn yet: an LED without
    its white outline, or with a fill neither lit nor dark. None once every
    LED is drawn. The outline is one pixel wide, and is looked for only at
    whole scales, where it covers whole device pixels."""

    def at(x, y):
        return shot.pixel(int(x * scale + scale / 2), int(y * scale + scale / 2))

    for panel in PANELS:
        for unit in UNITS:
            for i, weight in enumerate(WEIGHTS):
                x, y = led_origin(panel, unit, i)
                if scale == int(scale):
                    for ex, ey in ((x, y + 10), (x + 19, y + 10), (x + 10, y), (x + 10, y + 19)):
                        if at(ex, ey) != OUTLINE:
                            return f"LED {unit} {weight} of panel {panel}: outline pixel #{at(ex, ey)}, not white"
                if at(x + 10, y + 10) not in (LIT, DARK):
                    return (f"LED {unit} {weight} of panel {panel} has the fill #{at(x + 10, y + 10)}, "
                            f"neither lit #{LIT} nor dark #{DARK}")
    return None


class Image:
    """A picture of the screen or a part of it, as RGB bytes."""

    def __init__(self, width, height, rgb):
        self.width, self.height, self.rgb = width, height, bytes(rgb)

    def pixel(self, x, y):
        """The colour at x, y as RRGGBB."""
        i = (y * self.width + x) * 3
        return self.rgb[i : i + 3].hex().upper()

    def crop(self, x, y, w, h):
        rows = [self.rgb[((y + r) * self.width + x) * 3 : ((y + r) * self.width + x + w) * 3] for r in range(h)]
        return Image(w, h, b"".join(rows))

    def __eq__(self, other):
        return (self.width, self.height, self.rgb) == (other.width, other.height, other.rgb)

    def dark_pixels(self):
        """How many pixels are nearer black than white."""
        c = self.rgb
        return sum(1 for i in range(0, len(c), 3) if 0.299 * c[i] + 0.587 * c[i + 1] + 0.114 * c[i + 2] < 127.5)

    def bounding_box(self, background, leave_out=None):
        """(x, y, w, h) around every pixel not of BACKGROUND (RRGGBB), with
        LEAVE_OUT (x, y, w, h) counted as background; None when there is none."""
        bg = bytes.fromhex(background)
        rgb = bytearray(self.rgb)
        if leave_out:
            lx, ly, lw, lh = leave_out
            for y in range(max(ly, 0), min(ly + lh, self.height)):
                start = (y * self.width + max(lx, 0)) * 3
                end = (y * self.width + min(lx + lw, self.width)) * 3
                rgb[start:end] = bg * ((end - start) // 3)
        plain = bg * self.width
        stride = self.width * 3
        rows = [y for y in range(self.height) if rgb[y * stride : (y + 1) * stride] != plain]
        if not rows:
            return None
        left, right = self.width, -1
        for y in rows:
            row = bytes(rgb[y * stride : (y + 1) * stride])
            left = min(left, _first_difference(row, plain) // 3)
            right = max(right, self.width - 1 - _first_difference(row[::-1], plain[::-1]) // 3)
        return left, rows[0], right - left + 1, rows[-1] - rows[0] + 1

    def png(self):
        """The picture as an 8-bit RGB PNG file's bytes."""
        raw = b"".join(b"\0" + self.rgb[y * self.width * 3 : (y + 1) * self.width * 3] for y in range(self.height))

        def chunk(kind, data):
            return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))

        header = struct.pack(">IIBBBBB", self.width, self.height, 8, 2, 0, 0, 0)
        return b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(raw, 6)) + chunk(b"IEND", b"")

    def save_png(self, path):
        with open(path, "wb") as f:
            f.write(self.png())

def _first_difference(a, b):
    """The first index where the equally long A and B differ (they do)."""
    low, high = 0, len(a)
    while high - low > 1:
        middle = (low + high) // 2
        if a[low:middle] != b[low:middle]:
            high = middle
        else:
            low = middle
    return low


def decode_png(data):
    """An 8-bit RGB or RGBA PNG, as Chromium writes them, to an Image."""
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        raise Failure("not a PNG")
    pos, idat, width = 8, [], 0
    while pos < len(data):
        (length,) = struct.unpack(">I", data[pos : pos + 4])
        kind, body = data[pos + 4 : pos + 8], data[pos + 8 : pos + 8 + length]
        pos += 12 + length
        if kind == b"IHDR":
            width, height, depth, colour = struct.unpack(">IIBB", body[:10])
            if depth != 8 or colour not in (2, 6):
                raise Failure(f"PNG of depth {depth}, colour type {colour}")
            channels = 3 if colour == 2 else 4
        elif kind == b"IDAT":
            idat.append(body)
    raw = zlib.decompress(b"".join(idat))
    stride = width * channels
    prev = bytearray(stride)
    rgb = bytearray()
    for y in range(height):
        kind = raw[y * (stride + 1)]
        line = bytearray(raw[y * (stride + 1) + 1 : (y + 1) * (stride + 1)])
        if kind == 1:
            for i in range(channels, stride):
                line[i] = (line[i] + line[i - channels]) & 0xFF
        elif kind == 2:
            for i in range(stride):
                line[i] = (line[i] + prev[i]) & 0xFF
        elif kind == 3:
            for i in range(stride):
                left = line[i - channels] if i >= channels else 0
                line[i] = (line[i] + ((left + prev[i]) >> 1)) & 0xFF
        elif kind == 4:
            for i in range(stride):
                a = line[i - channels] if i >= channels else 0
                b = prev[i]
                c = prev[i - channels] if i >= channels else 0
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                pred = a if pa <= pb and pa <= pc else (b if pb <= pc else c)
                line[i] = (line[i] + pred) & 0xFF
        prev = line
        rgb += line if channels == 3 else b"".join(line[i : i + 3] for i in range(0, stride, 4))
    return Image(width, height, rgb)
