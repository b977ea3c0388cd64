#!/usr/bin/env python3
"""Cuts the day, month and AM/PM names in Qt's locale tables (Qt 6.8's
src/corelib/text/qlocale_data_p.h and time/qromancalendar_data_p.h) to those
of C and of the languages named: every other locale takes C's (English) names.

Why: the page formats no date and no time with the visitor's locale (the
clock draws its lights; Qt formats dates only with the C locale), yet these
names of some 600 locales are a sixth of the page's data (167 KB, 49 KB
gzipped). Every locale's row stays, with its language, script and territory,
so QLocale::system() finds the same row for every browser language as before,
and with it the same text direction (an empty field's caret goes right for
Arabic); its digits, separators and formats stay too: only the names change.

Usage: qtbase-6.8.2-wasm-locale-names.py QT_SOURCE LANGUAGE...   (LANGUAGE: "German")
Run by scripts/build-web.sh on Qt's source before Qt's build.
"""

import re
import sys

# QLocaleData's rows (qlocale_p.h, ForEachQLocaleRange): three ids, then an
# offset for each of its 37 ranges, then their sizes. The day names are
# ranges 20 to 25 (in days_data), AM and PM 26 and 27 (am_data, pm_data).
LOCALE_RANGES = 37
LOCALE_POOLS = {**{r: "days_data" for r in range(20, 26)}, 26: "am_data", 27: "pm_data"}
# QCalendarLocale's rows (qcalendarbackend_p.h): three ids, six offsets into
# months_data, six sizes.
CALENDAR_POOLS = {r: "months_data" for r in range(6)}


def read_pool(text, name):
    match = re.search(r"(static inline constexpr char16_t %s\[\] = \{\n)(.*?)(\n\};)" % name, text, re.S)
    if not match:
        sys.exit(f"qtbase-6.8.2-wasm-locale-names.py: no {name} in the table")
    return match, [int(value, 16) for value in re.findall(r"0x[0-9a-f]+", match.group(2))]


def pool_text(values):
    lines = [", ".join(f"0x{v:x}" for v in values[i:i + 12]) for i in range(0, len(values), 12)]
    return ",\n".join(lines)


def cut(path, table, ranges, pools, languages):
    text = open(path, encoding="utf-8").read()
    begin = text.index(f"static inline constexpr {table}")
    end = text.index("\n};", begin)
    row_re = re.compile(r"^(\s*\{)([^{}]*)((?:,\s*\{[0-9,]*\})?[^{}]*\}\s*,?\s*// )(.*)$")
    rows = []
    for number, line in enumerate(text[begin:end].split("\n")):
        match = row_re.match(line)
        if match:
            fields = [int(f) for f in match.group(2).split(",") if f.strip()]
            rows.append((number, match, fields))
    if rows[0][2][:3] != [1, 0, 0] or rows[-1][2][0] != 0:
        sys.exit(f"qtbase-6.8.2-wasm-locale-names.py: {path} is not laid out as expected")
    c_fields = rows[0][2]
    missing = languages - {match.group(4).split("/")[0] for _, match, _ in rows}
    if missing:
        sys.exit(f"qtbase-6.8.2-wasm-locale-names.py: no locale of {', '.join(sorted(missing))} in {path}")

    def kept(match):
        name = match.group(4)
        return name.startswith("C/") or name.split("/")[0] in languages

    # Every other locale takes C's offsets and sizes for these ranges.
    for _, match, fields in rows[:-1]:
        if not kept(match):
            for r in pools:
                fields[3 + r] = c_fields[3 + r]
                fields[3 + ranges + r] = c_fields[3 + ranges + r]

    # Each pool anew from the pieces still named, in their first order.
    for pool in sorted(set(pools.values())):
        match, values = read_pool(text, pool)
        pieces, new_values = {}, []
        for _, _, fields in rows[:-1]:
            for r, name in pools.items():
                if name != pool:
                    continue
                offset, size = fields[3 + r], fields[3 + ranges + r]
                piece = tuple(values[offset:offset + size])
                if piece not in pieces:
                    # A piece already inside the new pool is found there.
                    found = next((i for i in range(len(new_values) - size + 1)
                                  if tuple(new_values[i:i + size]) == piece), None) if size else 0
                    if found is None:
                        found = len(new_values)
                        new_values.extend(piece)
                    pieces[piece] = found
                fields[3 + r] = pieces[piece]
        if len(new_values) > 0xffff:
            sys.exit(f"qtbase-6.8.2-wasm-locale-names.py: {pool} too large")
        text = text[:match.start(2)] + pool_text(new_values or [0]) + text[match.end(2):]
        print(f"{path}: {pool} {len(values)} to {len(new_values)} characters")

    lines = text[begin:].split("\n")
    for number, match, fields in rows[:-1]:
        lines[number] = match.group(1) + ",".join(f"{f:6d}" for f in fields) + match.group(3) + match.group(4)
    return text[:begin] + "\n".join(lines)


def main():
    if len(sys.argv) < 3:
        sys.exit(__doc__)
    source, languages = sys.argv[1], set(sys.argv[2:])
    for path, table, ranges, pools in (
            (f"{source}/src/corelib/text/qlocale_data_p.h", "QLocaleData locale_data[]",
             LOCALE_RANGES, LOCALE_POOLS),
            (f"{source}/src/corelib/time/qromancalendar_data_p.h", "QCalendarLocale locale_data[]",
             6, CALENDAR_POOLS)):
        text = cut(path, table, ranges, pools, languages)
        open(path, "w", encoding="utf-8").write(text)


if __name__ == "__main__":
    main()
