#!/usr/bin/env bash
# The hours field's caret blinks while the user is at it, holds steady (and
# drawn) once the program has been left alone for ten seconds, and blinks
# again at the next key. Read from the field's pixels on the screen.
# Usage: caret_blink.sh PROGRAM
. "$(dirname "$0")/lib.sh"

# field_pictures NAME COUNT: COUNT pictures of the hours field, at least
# 100 ms apart, as NAME-field-1.png ...; sets PICTURES to how many differ from
# each other, DISTINCT to one file of each and SPAN to the milliseconds taken.
field_pictures() {
    local i j distinct=() start=${EPOCHREALTIME//[!0-9]/}
    for ((i = 1; i <= $2; i++)); do
        e2e_grab "$1-$i"
        e2e_crop_field "$E2E_SHOT" Prog Std "$E2E_DIR/$1-field-$i.png"
        for j in "${distinct[@]}"; do
            e2e_same_image "$j" "$E2E_DIR/$1-field-$i.png" && continue 2
        done
        distinct+=("$E2E_DIR/$1-field-$i.png")
        sleep 0.1
    done
    PICTURES=${#distinct[@]}
    SPAN=$(((${EPOCHREALTIME//[!0-9]/} - start) / 1000))
    DISTINCT=("${distinct[@]}")
}

# dark_pixels FILE: how many pixels of the picture are nearer black than white.
dark_pixels() {
    convert "$1" -colorspace Gray -threshold 50% -negate -format '%[fx:round(mean*w*h)]' info: ||
        fail "could not read $1"
}

e2e_begin caret-blink
e2e_start "$1"
e2e_focus "$E2E_WIN"
e2e_wait_focus "$E2E_WIN" "the main window"

e2e_step "after End in the hours field, its caret blinks"
e2e_keys End
field_pictures working 15
[ "$PICTURES" -eq 2 ] ||
    fail "the hours field showed $PICTURES different pictures in $SPAN ms, not 2 (caret on and off;" \
        "in $E2E_DIR)"
# The caret is a dark line: its picture has the more dark pixels.
on=${DISTINCT[0]} off=${DISTINCT[1]}
[ "$(dark_pixels "$on")" -gt "$(dark_pixels "$off")" ] || { on=${DISTINCT[1]} off=${DISTINCT[0]}; }
[ "$(dark_pixels "$on")" -gt "$(dark_pixels "$off")" ] ||
    fail "neither picture of the blinking field is darker than the other ($on, $off)"

e2e_step "left alone for ten seconds, the caret holds steady, drawn"
sleep 10.5
field_pictures idle 15
[ "$PICTURES" -eq 1 ] ||
    fail "the hours field still changes after ten quiet seconds: $PICTURES pictures in $SPAN ms" \
        "(in $E2E_DIR)"
e2e_same_image "${DISTINCT[0]}" "$on" ||
    fail "the steady field is not the picture with the caret on (${DISTINCT[0]}, $on)"

e2e_step "the next key sets it blinking again"
e2e_keys Home
field_pictures again 15
[ "$PICTURES" -eq 2 ] ||
    fail "after Home the hours field showed $PICTURES different pictures in $SPAN ms, not 2" \
        "(in $E2E_DIR)"
e2e_check_running "after the caret's pause"

e2e_step "Alt+S ends the program with exit code 0"
e2e_quit_alt_s
e2e_pass "caret blink"
