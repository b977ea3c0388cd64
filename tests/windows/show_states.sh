#!/usr/bin/env bash
# The window's frame and show states under Wine's desktop, which draws
# Windows' own title bars: the maximise button maximises the fixed-size
# window with the controls at the top left, "start /max" starts it maximised,
# "start /min" minimised without taking the activation, and "start" opens no
# console window beside it.
# Usage: show_states.sh QUINDELO_EXE
. "$(dirname "$0")/winelib.sh"

[ -f "$1" ] || fail "no program at $1"
wine_begin show-states
cp "$1" "$WINEPREFIX/drive_c/quindelo.exe"

# check_maximised WHAT: the window fills the desktop, its LEDs are where they
# belong in the client area's top left, and the rest is the window colour.
check_maximised() {
    local deadline=$((SECONDS + 10))
    while wine_outer_geometry "$E2E_WIN"; [ "$WINE_OUTER_W" -lt "$WINE_DESKTOP_W" ]; do
        [ $SECONDS -lt $deadline ] ||
            fail "$1: the window is ${WINE_OUTER_W}x${WINE_OUTER_H}, not maximised on the" \
                "${WINE_DESKTOP_W}x${WINE_DESKTOP_H} desktop"
        sleep 0.2
    done
    sleep 0.5
    e2e_grab "$2"
    [ "$E2E_GEO_W" -ge "$WINE_DESKTOP_W" ] || fail "$1: the client area is only $E2E_GEO_W wide"
    e2e_read_rows "$E2E_SHOT" Prog
    e2e_check_clock_rows "$2-clock"
    # The window colour beside the heading, and far right and low down.
    e2e_pixels "$E2E_SHOT" 4 4 $((E2E_WIN_W + 200)) 100 $((E2E_GEO_W - 10)) $((E2E_GEO_H - 10))
    [ "${E2E_PIXELS[1]}" = "${E2E_PIXELS[0]}" ] && [ "${E2E_PIXELS[2]}" = "${E2E_PIXELS[0]}" ] ||
        fail "$1: the area beside the controls is #${E2E_PIXELS[1]} / #${E2E_PIXELS[2]}, not the" \
            "window colour #${E2E_PIXELS[0]} (screenshot $E2E_SHOT)"
}

quit() {
    wine_activate
    xdotool key alt+s 2>>"$E2E_DIR/xdotool.log" || true
    e2e_wait_exit 10
    [ "$E2E_STATUS" -eq 0 ] || fail "the program ended with exit code $E2E_STATUS after Alt+S"
}

e2e_step "the title bar's maximise button maximises the window"
wine_start 'C:\quindelo.exe'
wine_outer_geometry "$E2E_WIN"
# The buttons sit at the right end of the title bar: close, maximise, minimise.
xdotool mousemove --sync $((WINE_OUTER_X + WINE_OUTER_W - WINE_FRAME_SIDE - 25)) \
    $((WINE_OUTER_Y + WINE_FRAME_TOP / 2 + 1)) click 1 || fail "xdotool click failed"
check_maximised "after a click on the maximise button" maximised
quit

e2e_step "start /max: the window starts maximised"
wine_start start /wait /max 'C:\quindelo.exe'
check_maximised "started with start /max" start-max
e2e_step "no window beside it, no console window"
mapfile -t names < <(xwininfo -root -children -tree | sed -n 's/^ *0x[0-9a-f]* "\([^"]*\)".*/\1/p' | sort -u)
for name in "${names[@]}"; do
    case $name in
        "$E2E_TITLE" | "Default IME" | *"Wine desktop") ;;
        *) fail "a window \"$name\" is open beside the program" ;;
    esac
done
quit

e2e_step "start /min: the window starts minimised, and another window stays active"
wine notepad >"$E2E_DIR/notepad.log" 2>&1 &
E2E_HELPER_PIDS=$!
wine_find_window 'Notepad$' 60
notepad=$WINE_WIN
wine_activate "$notepad"
e2e_geometry "$notepad"
active_caption=$(import -silent -window root -crop 1x1+$((E2E_GEO_X + 60))+$((E2E_GEO_Y + 8)) +repage \
    -format '%[hex:p{0,0}]' info:)
wine_start start /wait /min 'C:\quindelo.exe'
sleep 1
wine_outer_geometry "$E2E_WIN"
[ "$WINE_OUTER_W" -lt "$E2E_WIN_W" ] && [ "$WINE_OUTER_H" -lt "$E2E_WIN_H" ] ||
    fail "the window is ${WINE_OUTER_W}x${WINE_OUTER_H} at $WINE_OUTER_X,$WINE_OUTER_Y, not minimised"
caption=$(import -silent -window root -crop 1x1+$((E2E_GEO_X + 60))+$((E2E_GEO_Y + 8)) +repage \
    -format '%[hex:p{0,0}]' info:)
[ "$caption" = "$active_caption" ] ||
    fail "Notepad's title bar changed from #$active_caption to #$caption: the program took the activation"
e2e_pass "maximise button and show states"
