#!/usr/bin/env bash
# The Windows program under Wine, driven from outside as a person would: it
# appears centred by its frame with its title, ticks, shows its captions and
# digits whole, refuses 75 and takes keys again after the box, reports "x" in
# a box captioned after the program file, follows an LED click, has a German
# context menu, and Alt+S ends it with exit code 0.
# Usage: program.sh QUINDELO_EXE
. "$(dirname "$0")/winelib.sh"

[ -f "$1" ] || fail "no program at $1"
wine_begin program
# Copied as Windows users may find it, in capitals: the caption of the error
# report still reads "Quindelo".
cp "$1" "$WINEPREFIX/drive_c/QUINDELO.EXE"

e2e_step "the window appears centred by its frame, with its title"
wine_start 'C:\QUINDELO.EXE'
wine_outer_geometry "$E2E_WIN"
want_x=$(((WINE_DESKTOP_W - WINE_OUTER_W) / 2)) want_y=$(((WINE_DESKTOP_H - WINE_OUTER_H) / 2))
dx=$((WINE_OUTER_X - want_x)) dy=$((WINE_OUTER_Y - want_y))
if [ "${dx#-}" -gt 1 ] || [ "${dy#-}" -gt 1 ]; then
    fail "the window (${WINE_OUTER_W}x${WINE_OUTER_H} with its frame) is at $WINE_OUTER_X,$WINE_OUTER_Y;" \
        "centred on the ${WINE_DESKTOP_W}x${WINE_DESKTOP_H} desktop it would be at $want_x,$want_y"
fi
# The frame is Windows' own, drawn by Wine in the desktop: side borders and a
# title bar above. (The client's place and size are checked by every LED and
# field read below, which go by them.)
[ "$WINE_FRAME_SIDE" -gt 0 ] && [ "$WINE_FRAME_TOP" -gt $((WINE_FRAME_SIDE + 10)) ] ||
    fail "no Windows frame around the client: ${WINE_FRAME_SIDE} px at the sides," \
        "${WINE_FRAME_TOP} px above"

e2e_step "the system-time LEDs show the local time, and a second later the next"
sleep 1.2 # the first tick comes within a second of the window
e2e_check_clock_rows tick-1
first=$E2E_SEK
sleep 1.2
e2e_check_clock_rows tick-2
[ "$E2E_SEK" != "$first" ] || fail "the seconds row still shows $first 1.2 s later"

e2e_step "in Wine's stand-in for Arial, both captions and all six digit fields fit"
e2e_grab fonts
e2e_check_texts_fit

e2e_step "75 in the hours field brings up the \"Fehler\" box; Enter closes it"
wine_activate
e2e_type 75
wine_find_window '^Fehler$' 10
wine_keys_to "$WINE_WIN" Return
e2e_wait_no_window '^Fehler$'
e2e_wait_rows Prog 0 0 0

e2e_step "the keyboard works again: 12 lights 8 and 4"
e2e_keys BackSpace BackSpace
e2e_type 12
e2e_wait_rows Prog 12 0 0

e2e_step "the context menu is German: its A (\"Ausschneiden\") cuts the 12"
e2e_keys ctrl+a
e2e_geometry "$E2E_WIN"
xdotool mousemove --sync $((E2E_GEO_X + E2E_PANEL_PROG_X + E2E_FIELD_LEFTS[Std] + 10)) \
    $((E2E_GEO_Y + E2E_PANEL_PROG_Y + E2E_FIELD_TOP + 11)) click 3 || fail "xdotool click failed"
sleep 1
e2e_grab menu
# In English the entry is "Cu&t" and no entry has the mnemonic A.
e2e_keys a
e2e_wait_rows Prog 0 0 0

e2e_step "\"x\" is reported in a box captioned after the program file"
e2e_type x
wine_find_window '^Quindelo$' 10
box=$WINE_WIN
wine_keys_to "$box" Return
e2e_wait_no_window '^Quindelo$'
e2e_check_running "after the error report"

e2e_step "a click on the minutes LED of weight 8 lights it, and its field shows 08"
wine_activate
e2e_keys BackSpace BackSpace
e2e_type 08
e2e_wait_rows Prog 8 0 0
e2e_crop_field "$E2E_SHOT" Prog Min "$E2E_DIR/min-00.png"
e2e_click_led Prog Min 8
e2e_wait_rows Prog 8 8 0
e2e_check_minutes_show_08

e2e_step "Alt+S ends the program, and wine returns its exit code 0"
wine_activate
xdotool key alt+s 2>>"$E2E_DIR/xdotool.log" || true
e2e_wait_exit 10
[ "$E2E_STATUS" -eq 0 ] || fail "the program ended with exit code $E2E_STATUS after Alt+S"
e2e_pass "the Windows program under Wine"
