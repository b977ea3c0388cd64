#!/usr/bin/env bash
# Real mouse clicks on the programmable LEDs: a click lights an LED and its
# digit field follows, a fast double-click leaves an LED as it was, the
# disabled hours LED of weight 32 ignores clicks, and Alt+A resets.
# Usage: mouse.sh PROGRAM
. "$(dirname "$0")/lib.sh"

e2e_begin mouse
e2e_start "$1"
e2e_focus "$E2E_WIN"

e2e_step "typing 08 into the hours field gives the picture of the digits 08"
e2e_type 08
e2e_wait_rows Prog 8 0 0
e2e_crop_field "$E2E_SHOT" Prog Min "$E2E_DIR/min-00.png"

e2e_step "a click on the minutes LED of weight 8 lights it"
e2e_click_led Prog Min 8
e2e_wait_rows Prog 8 8 0

e2e_step "the minutes field follows: it shows the same digits as the typed hours"
e2e_geometry "$E2E_WIN"
e2e_check_minutes_show_08

e2e_step "a fast double-click leaves a lit and a dark LED as they were"
e2e_click_led Prog Min 8 2
e2e_click_led Prog Sek 2 2
# One more click, on another LED, shows that the double-clicks are done with:
# events are handled in order.
e2e_click_led Prog Sek 1
e2e_wait_rows Prog - - 1
e2e_wait_rows Prog 8 8 1 0
e2e_crop_field "$E2E_SHOT" Prog Min "$E2E_DIR/min-double.png"
e2e_same_image "$E2E_DIR/min-after.png" "$E2E_DIR/min-double.png" ||
    fail "the minutes field changed after the double-click (crops min-after.png, min-double.png in $E2E_DIR)"

e2e_step "the hours LED of weight 32 ignores a click"
e2e_click_led Prog Std 32
e2e_click_led Prog Sek 4
e2e_wait_rows Prog - - 5
e2e_wait_rows Prog 8 8 5 0
# Lit, it would make 40 hours and bring up the hours message.
e2e_check_no_window '^Fehler$' "a click on the hours LED of weight 32"

e2e_step "Alt+A darkens every programmable LED"
e2e_keys alt+a
e2e_wait_rows Prog 0 0 0
e2e_check_running "after Alt+A"

e2e_step "Alt+S ends the program with exit code 0"
e2e_quit_alt_s
e2e_pass "mouse clicks on the LEDs"
