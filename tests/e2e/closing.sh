#!/usr/bin/env bash
# Escape does not close the main window, neither from a digit field nor from
# a button; Alt+S does, with exit code 0.
# Usage: closing.sh PROGRAM
. "$(dirname "$0")/lib.sh"

e2e_begin closing
e2e_start "$1"
e2e_focus "$E2E_WIN"

e2e_step "Escape in the hours field leaves the window open"
e2e_keys Escape
# Keys are handled in order: once the 1 typed after Escape shows, Escape has
# been handled too.
e2e_type 1
e2e_wait_rows Prog 1 0 0
e2e_check_running "after Escape in the hours field"

e2e_step "Escape on the Abbrechen button leaves the window open"
# Hours, minutes, seconds, then the first button.
e2e_keys Tab Tab Tab
e2e_keys Escape
# Space presses the focused Abbrechen: the reset shows that both keys arrived.
e2e_keys space
e2e_wait_rows Prog 0 0 0
e2e_check_running "after Escape on a button"

e2e_step "Alt+S ends the program with exit code 0"
e2e_quit_alt_s
e2e_pass "closing"
