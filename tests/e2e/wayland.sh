#!/usr/bin/env bash
# Natively on a Wayland compositor (weston), with Qt's own title bar: the
# window appears and its seconds tick; its border cannot be dragged, and its
# maximise button gives the controls at the top left of the whole output in
# the window's colour and back, twice, with the border fixed again after each
# restore; a refused value opens a box whose maximise button changes nothing;
# neither frame can be dragged larger; the box closes, and Alt+S ends the
# program with exit code 0. The faults were a protocol error and exit code 1
# on the maximise button, and with Qt 6.8 a border that could be dragged.
# Usage: wayland.sh PROGRAM
. "$(dirname "$0")/lib.sh"
. "$(dirname "$0")/weston.sh"

e2e_begin wayland
e2e_start_weston

e2e_step "the main window appears and its seconds tick"
e2e_start_wayland "$1"
sleep 1.5 # the first tick comes within a second
e2e_check_clock_rows first
first=$E2E_SEK
deadline=$((SECONDS + 4))
while e2e_read_rows "$E2E_SHOT" Akt && [ "$E2E_SEK" = "$first" ]; do
    [ $SECONDS -lt $deadline ] || fail "the seconds stay at $first (screenshot $E2E_SHOT)"
    sleep 0.3
    e2e_grab tick
done
e2e_check_clock_rows ticked
e2e_grab face
e2e_pixels "$E2E_SHOT" 4 70
face=${E2E_PIXELS[0]}

e2e_step "the border of the fresh window cannot be dragged"
e2e_wl_check_fixed_border "the fresh main window"

for round in first second; do
    e2e_step "maximise ($round time): the controls at the top left of the whole output"
    e2e_wl_click_maximise
    e2e_wl_check_running "after maximise on the main window"
    e2e_wl_wait_size $E2E_WESTON_W $E2E_WESTON_H 5
    e2e_wl_main_window
    e2e_wl_check_running "once maximised"
    e2e_check_clock_rows "maximised-$round"
    e2e_read_rows "$E2E_SHOT" Prog
    [ "$E2E_STD:$E2E_MIN:$E2E_SEK" = 0:0:0 ] || fail "the exercise board moved (screenshot $E2E_SHOT)"
    e2e_pixels "$E2E_SHOT" $((E2E_GEO_W - 10)) $((E2E_GEO_H - 10)) $((E2E_GEO_W / 2)) $((E2E_GEO_H - 10))
    for pixel in "${E2E_PIXELS[@]}"; do
        [ "$pixel" = "$face" ] || fail "the larger area shows #$pixel, not the window's #$face" \
            "(screenshot $E2E_SHOT)"
    done

    e2e_step "maximise again ($round time): back to the fixed size and border"
    e2e_wl_click_maximise
    e2e_wl_check_running "after restoring the main window"
    e2e_wl_wait_size $((E2E_WIN_W + E2E_WL_FRAME_W)) $((E2E_WIN_H + E2E_WL_FRAME_H)) 5
    e2e_wl_main_window
    e2e_check_clock_rows "restored-$round"
    e2e_wl_check_fixed_border "the main window restored the $round time"
done

e2e_step "a refused value opens a box; its maximise button changes nothing"
# Out of the way first: the title bar dragged until little more than the
# icon is left in the corner the searches leave out.
e2e_wl_drag $((E2E_WL_X + 40)) $((E2E_WL_Y + 15)) $((E2E_WESTON_W - 30)) $((E2E_WESTON_H - 15))
e2e_wl_find moved
[ "$E2E_WL_W" -eq 0 ] || fail "the main window did not move out of the way (screenshot $E2E_SHOT)"
e2e_type 75
e2e_keys Tab
deadline=$((SECONDS + 10))
until e2e_wl_find box && [ "$E2E_WL_W" -gt 0 ]; do
    [ $SECONDS -lt $deadline ] || fail "no box appeared (screenshot $E2E_SHOT)"
    sleep 0.2
done
sleep 0.5
e2e_wl_find box
box="${E2E_WL_W}x${E2E_WL_H}+$E2E_WL_X+$E2E_WL_Y"
echo "   box at $box"
e2e_wl_click_maximise
e2e_wl_check_running "after maximise on the box"
sleep 1
e2e_wl_find box-after
[ "${E2E_WL_W}x${E2E_WL_H}+$E2E_WL_X+$E2E_WL_Y" = "$box" ] ||
    fail "the box is now ${E2E_WL_W}x${E2E_WL_H}+$E2E_WL_X+$E2E_WL_Y, not $box (screenshot $E2E_SHOT)"
e2e_wl_check_fixed_border "the box"

e2e_step "Enter closes the box"
e2e_keys Return
deadline=$((SECONDS + 5))
until e2e_wl_find closed && [ "$E2E_WL_W" -eq 0 ]; do
    [ $SECONDS -lt $deadline ] || fail "the box is still open (screenshot $E2E_SHOT)"
    sleep 0.2
done
e2e_wl_check_running "after the box closed"

e2e_step "Alt+S ends the program with exit code 0"
# Back into view by what is left of its title bar, and a click on the
# heading makes it the active window.
e2e_wl_drag $((E2E_WESTON_W - 30)) $((E2E_WESTON_H - 15)) 400 200
e2e_wl_wait_size $((E2E_WIN_W + E2E_WL_FRAME_W)) $((E2E_WIN_H + E2E_WL_FRAME_H)) 5
e2e_wl_main_window
e2e_wl_click $((E2E_GEO_X + 170)) $((E2E_GEO_Y + 30))
sleep 0.5
xdotool key alt+s || fail "xdotool key alt+s failed"
e2e_wait_exit 5
[ "$E2E_STATUS" -eq 0 ] || fail "the program ended with exit code $E2E_STATUS after Alt+S"

e2e_pass "wayland"
