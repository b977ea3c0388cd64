#!/usr/bin/env bash
# Alt+I opens the "Informationen" box; while it is open the system-time
# seconds keep moving behind it; Enter closes it and the program goes on.
# Usage: information.sh PROGRAM
. "$(dirname "$0")/lib.sh"

export TZ='<+0530>-05:30'

e2e_begin information
e2e_start "$1"
e2e_focus "$E2E_WIN"

e2e_step "Alt+I opens a centred \"Informationen\" box"
e2e_keys alt+i
e2e_wait_window '^Informationen$'
box=$E2E_FOUND
e2e_check_centred "$box" "the \"Informationen\" box"

e2e_step "with the box open, the seconds row keeps showing the time"
# The centred box covers the LED rows. A person would drag it aside by its
# title bar; without a window manager there is none, so it is moved directly.
xdotool windowmove --sync "$box" 0 0 || fail "could not move the box aside"
e2e_geometry "$E2E_WIN"
window_top=$E2E_GEO_Y
e2e_geometry "$box"
[ $((E2E_GEO_Y + E2E_GEO_H)) -le "$window_top" ] ||
    fail "the box (${E2E_GEO_W}x${E2E_GEO_H} at $E2E_GEO_X,$E2E_GEO_Y) still covers the main window"
sleep 0.5 # the main window repaints what the box uncovered
e2e_check_clock_rows open-1
first=$E2E_SEK
sleep 1.5
e2e_check_clock_rows open-2
[ "$E2E_SEK" != "$first" ] ||
    fail "the seconds row shows $first both times, 1.5 s apart (screenshots open-1, open-2)"
xdotool search --onlyvisible --name '^Informationen$' >/dev/null ||
    fail "the \"Informationen\" box closed by itself"

e2e_step "Enter closes the box; the main window stays"
e2e_focus "$box"
e2e_keys Return
e2e_wait_no_window '^Informationen$'
e2e_check_running "after the \"Informationen\" box was closed"

e2e_step "Alt+S ends the program with exit code 0"
e2e_quit_alt_s
e2e_pass "information box"
