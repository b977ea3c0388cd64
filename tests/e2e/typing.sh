#!/usr/bin/env bash
# Typing into the programmable hours field: the LEDs follow each digit, an
# hour out of range brings up the "Fehler" box, Enter closes it and the row
# goes dark.
# Usage: typing.sh PROGRAM
. "$(dirname "$0")/lib.sh"

e2e_begin typing
e2e_start "$1"
# The hours field has the focus at start, its "00" selected: typing replaces it.
e2e_focus "$E2E_WIN"

e2e_step "typing 2 over the selected 00 lights only weight 2"
e2e_type 2
e2e_wait_rows Prog 2 0 0

e2e_step "typing 4 after it lights 16 and 8"
e2e_type 4
e2e_wait_rows Prog 24 0 0
e2e_check_no_window '^Fehler$' "24 is a valid hour"

e2e_step "deleting both digits darkens the row without a message"
e2e_keys BackSpace BackSpace
e2e_wait_rows Prog 0 0 0
e2e_check_no_window '^Fehler$' "an empty field is the value 0"

e2e_step "typing 7 lights 4, 2 and 1"
e2e_type 7
e2e_wait_rows Prog 7 0 0

e2e_step "typing 5 after it brings up a centred \"Fehler\" box"
e2e_type 5
e2e_wait_window '^Fehler$'
box=$E2E_FOUND
e2e_check_centred "$box" "the \"Fehler\" box"
e2e_check_running "while the \"Fehler\" box is open"

e2e_step "Enter closes the box and the hours row is dark"
# A window manager would hand the new box the focus; here the test does.
e2e_focus "$box"
e2e_keys Return
e2e_wait_no_window '^Fehler$'
e2e_wait_rows Prog 0 0 0
e2e_check_running "after the \"Fehler\" box was closed"

e2e_step "the field takes input again: 12 lights 8 and 4"
e2e_focus "$E2E_WIN"
e2e_keys BackSpace BackSpace
e2e_type 12
e2e_wait_rows Prog 12 0 0

e2e_step "Alt+S ends the program with exit code 0"
e2e_quit_alt_s
e2e_pass "typing into the hours field"
