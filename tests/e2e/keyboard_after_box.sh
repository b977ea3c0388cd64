#!/usr/bin/env bash
# The keyboard comes back to the main window after every message box, with
# nothing but the keyboard: 75 in the hours brings up "Fehler", Enter closes
# it; Tab and "-" then reach the minutes field, whose error report is closed
# with Enter as well, and so is the information box after Alt+I; Alt+S ends
# the program. First without a window manager,
# where nobody but the program hands the keyboard back when a box goes, then
# the same under openbox.
# Usage: keyboard_after_box.sh PROGRAM
. "$(dirname "$0")/lib.sh"

# The error report's caption: the program file's name, as the title rule makes it.
report_title="^$(basename "$1" | cut -d. -f1 | sed 's/^\(.\)\(.*\)$/\1\L\2/')\$"

# close_box TITLE_RE WHAT: the box has the keyboard; Enter closes it and the
# keyboard is back on the main window.
close_box() {
    e2e_wait_window "$1"
    e2e_wait_focus "$E2E_FOUND" "the $2"
    e2e_keys Return
    e2e_wait_no_window "$1"
    e2e_wait_focus "$E2E_WIN" "the main window after the $2 closed"
}

# keyboard_only SETUP: the whole run, every key sent to wherever X's focus is.
keyboard_only() {
    e2e_step "$1: 75 in the hours, Enter closes \"Fehler\""
    e2e_start "$PROGRAM"
    e2e_focus "$E2E_WIN"
    e2e_type 75
    close_box '^Fehler$' "\"Fehler\" box"
    e2e_wait_rows Prog 0 0 0

    e2e_step "$1: Tab and \"-\" reach the minutes field and its error report"
    e2e_keys Tab minus
    close_box "$report_title" "error report"
    # The minutes field shows the "-" it was given, the seconds field its "00".
    e2e_grab "after-report-$1"
    e2e_crop_field "$E2E_SHOT" Prog Min "$E2E_DIR/minutes-$1.png"
    e2e_crop_field "$E2E_SHOT" Prog Sek "$E2E_DIR/seconds-$1.png"
    ! e2e_same_image "$E2E_DIR/minutes-$1.png" "$E2E_DIR/seconds-$1.png" ||
        fail "the minutes field looks like the seconds field's \"00\" (screenshot $E2E_SHOT)"

    e2e_step "$1: Alt+I, and Enter closes \"Informationen\""
    e2e_keys alt+i
    close_box '^Informationen$' "\"Informationen\" box"

    e2e_step "$1: Alt+S ends the program with exit code 0"
    # Straight to wherever the focus is: no helper hands it to the window first.
    xdotool key alt+s 2>>"$E2E_DIR/xdotool.log" || true
    e2e_wait_exit 5
    [ "$E2E_STATUS" -eq 0 ] || fail "the program ended with exit code $E2E_STATUS after Alt+S"
}

PROGRAM=$1
e2e_begin keyboard-after-box
keyboard_only "no window manager"
e2e_start_wm
keyboard_only openbox
e2e_pass "the keyboard after the message boxes"
