#!/usr/bin/env bash
# How long after each true second boundary the system-time panel's seconds
# change on screen, read from the pixels of the seconds LED row under an Xvfb
# of its own (no window manager).
#
# Usage: bench/lag.sh QUINDELO_BINARY SECONDSLAG_BINARY [seconds=60]
#
# Prints one line: transitions, median, 90th percentile and worst lag in ms,
# skipped and repeated seconds. Needs the Debian packages of the end-to-end
# tests (xvfb, xdotool, x11-utils, imagemagick).
set -euo pipefail
[[ $# -ge 2 && $# -le 3 ]] || {
    echo "usage: $0 QUINDELO_BINARY SECONDSLAG_BINARY [seconds=60]" >&2
    exit 2
}
program=$1
tool=$2
duration=${3:-60}
[[ -x $tool ]] || { echo "$0: not an executable: $tool" >&2; exit 2; }

# shellcheck source=../tests/e2e/lib.sh
source "$(dirname "$0")/../tests/e2e/lib.sh"
e2e_begin lag
e2e_step "start the program"
e2e_start "$program"
# The first tick comes within one interval; past it the row changes each second.
sleep 2

e2e_step "read the seconds LEDs for $duration s"
xs=()
for i in 0 1 2 3 4 5; do
    e2e_led_origin Akt Sek "$i"
    xs+=($((E2E_GEO_X + E2E_LED_X + 10)))
done
"$tool" "$duration" $((E2E_GEO_Y + E2E_LED_Y + 10)) "${xs[@]}" || fail "secondslag failed"
e2e_check_running "after the measurement"
e2e_quit_alt_s
E2E_PASSED=1
