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
# A click into the seconds field takes the focus, and so the text cursor, out
# of the hours field; then hours and minutes fields are both plain "08".
e2e_geometry "$E2E_WIN"
xdotool mousemove --sync $((E2E_GEO_X + E2E_PANEL_PROG_X + E2E_FIELD_LEFTS[Sek] + 10)) \
    $((E2E_GEO_Y + E2E_PANEL_PROG_Y + E2E_FIELD_TOP + 11)) click 1 || fail "xdotool click failed"
deadline=$((SECONDS + 5))
while :; do
    e2e_grab fields
    e2e_crop_field "$E2E_SHOT" Prog Std "$E2E_DIR/std-08.png"
    e2e_crop_field "$E2E_SHOT" Prog Min "$E2E_DIR/min-after.png"
    e2e_same_image "$E2E_DIR/std-08.png" "$E2E_DIR/min-after.png" && break
    [ $SECONDS -lt $deadline ] ||
        fail "the minutes field does not show what the hours field with 08 shows" \
            "(crops std-08.png, min-after.png in $E2E_DIR)"
    sleep 0.2
done
! e2e_same_image "$E2E_DIR/min-00.png" "$E2E_DIR/min-after.png" ||
    fail "the minutes field looks as it did with 00 (crops min-00.png, min-after.png in $E2E_DIR)"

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
