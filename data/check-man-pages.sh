#!/usr/bin/env bash
# Formats each manual page as man does for a reader and fails on any warning
# from groff or man (an unknown request, a character it cannot draw, a line
# it cannot fit), and on a page without the sections a reader looks for.
# Usage: check-man-pages.sh PAGE... (plain or gzipped)
set -euo pipefail

[ $# -ge 1 ] || { echo "usage: $0 PAGE..." >&2; exit 2; }
failures=0
for page in "$@"; do
    if ! warnings=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -E UTF-8 -l "$page" 2>&1 >/dev/null) ||
        [ -n "$warnings" ]; then
        echo "FAIL: $page: ${warnings:-man failed}" >&2
        failures=$((failures + 1))
        continue
    fi
    # Six sections in both languages: name, synopsis, options, exit status, files and keys.
    sections=$(zcat -f "$page" | grep -c -E '^\.SH (NAME|BEZEICHNUNG|SYNOPSIS|ÜBERSICHT|OPTIONS|OPTIONEN|"?EXIT[ -]STATUS"?|FILES|DATEIEN|KEYS|TASTEN)$' || true)
    if [ "$sections" -ne 6 ]; then
        echo "FAIL: $page has $sections of the six sections name, synopsis, keys, options, exit status, files" >&2
        failures=$((failures + 1))
    fi
done
[ "$failures" -eq 0 ] || exit 1
echo "manual pages format cleanly: $*"
