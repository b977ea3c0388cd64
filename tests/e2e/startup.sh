#!/usr/bin/env bash
# Start-up: the window appears centred with its LEDs drawn as lit/dark cells,
# the programmable panel starts dark, and two seconds later the system-time
# LEDs show the local time of day.
# Usage: startup.sh PROGRAM
. "$(dirname "$0")/lib.sh"

# A zone half an hour off UTC, so that showing UTC or a whole-hour error
# shows as a wrong reading; the program and date(1) both get it.
export TZ='<+0530>-05:30'

e2e_begin startup
e2e_step "the window appears centred"
xdotool mousemove 0 0 || fail "could not move the pointer"
e2e_start "$1"
[ "$E2E_GEO_W"x"$E2E_GEO_H" = "${E2E_WIN_W}x${E2E_WIN_H}" ] ||
    fail "the window is ${E2E_GEO_W}x${E2E_GEO_H}, not ${E2E_WIN_W}x${E2E_WIN_H}"
e2e_check_centred "$E2E_WIN" "the main window"

e2e_step "every LED is a cell with a white outline, the programmable ones dark"
e2e_grab first
for panel in Prog Akt; do
    for unit in Std Min Sek; do
        for i in 0 1 2 3 4 5; do
            e2e_led_origin "$panel" "$unit" "$i"
            x=$E2E_LED_X y=$E2E_LED_Y
            # Middle of each edge, then the centre.
            e2e_pixels "$E2E_SHOT" "$x" $((y + 10)) $((x + 19)) $((y + 10)) \
                $((x + 10)) "$y" $((x + 10)) $((y + 19)) $((x + 10)) $((y + 10))
            for edge in 0 1 2 3; do
                [ "${E2E_PIXELS[$edge]}" = "$E2E_OUTLINE" ] ||
                    fail "LED $unit ${E2E_LED_WEIGHTS[$i]} of panel $panel: outline pixel" \
                        "#${E2E_PIXELS[$edge]}, not white (screenshot $E2E_SHOT)"
            done
            if [ "$panel" = Prog ] && [ "${E2E_PIXELS[4]}" != "$E2E_DARK" ]; then
                fail "programmable LED $unit ${E2E_LED_WEIGHTS[$i]} is #${E2E_PIXELS[4]} at start," \
                    "not dark (screenshot $E2E_SHOT)"
            fi
        done
    done
done

e2e_step "the keyboard is in the hours field at start, its text selected"
# Without a window manager nothing hands the new window the focus but the
# program itself; with the pointer off the window, keys would go nowhere.
e2e_wait_focus "$E2E_WIN" "the main window"
e2e_type 12
e2e_wait_rows Prog 12 0 0

e2e_step "after two seconds the system-time LEDs show the local time"
sleep 2
e2e_check_clock_rows clock-1
# A second reading a little later: the panel follows the clock, it did not
# just happen to match once.
sleep 1.5
e2e_check_clock_rows clock-2

e2e_step "Alt+S ends the program with exit code 0"
e2e_quit_alt_s
e2e_pass "start-up"
