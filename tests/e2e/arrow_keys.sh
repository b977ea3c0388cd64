#!/usr/bin/env bash
# The arrow keys move the focus among the window's own controls and never get
# stuck: from "Abbrechen", Left three times passes both group boxes to the
# heading panel, which show no focus mark; Right three times comes back, and
# Space then presses "Abbrechen", which darkens the hours typed before.
# Usage: arrow_keys.sh PROGRAM
. "$(dirname "$0")/lib.sh"

e2e_begin arrow-keys
e2e_start "$1"
e2e_focus "$E2E_WIN"

e2e_step "12 in the hours, then Tab three times to \"Abbrechen\""
e2e_type 12
e2e_wait_rows Prog 12 0 0
e2e_keys Tab Tab Tab

e2e_step "Left three times and Right three times, then Space resets the hours"
e2e_keys Left Left Left Right Right Right space
e2e_wait_rows Prog 0 0 0
e2e_check_running "after \"Abbrechen\""

e2e_step "Alt+S ends the program with exit code 0"
e2e_quit_alt_s
e2e_pass "arrow keys"
