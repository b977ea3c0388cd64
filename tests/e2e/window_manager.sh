#!/usr/bin/env bash
# Under a real window manager (openbox): the window and its boxes stand in
# the middle of the screen by their outer frames, the window cannot be
# resized, and every way of closing it from the window manager ends the
# program with exit code 0 - the close box in the title bar, Alt+F4, and a
# close request as a taskbar or pager sends it (wmctrl -c). All three reach
# the program as the same WM_DELETE_WINDOW message, the close a title bar
# gives; without a window manager there is no title bar and nobody who would
# send it.
# Usage: window_manager.sh PROGRAM
. "$(dirname "$0")/lib.sh"

e2e_begin window-manager
e2e_start_wm

# frame_geometry: sets FRAME_TOP and FRAME_RIGHT, the outer edges of the
# window manager's frame around the main window, and TITLE_HEIGHT.
frame_geometry() {
    e2e_outer_geometry "$E2E_WIN"
    [ "$E2E_OUTER_W" -gt "$E2E_GEO_W" ] || fail "no frame around the window"
    FRAME_TOP=$E2E_OUTER_Y FRAME_RIGHT=$((E2E_OUTER_X + E2E_OUTER_W))
    TITLE_HEIGHT=$E2E_FRAME_TOP
}

# activate: the window manager makes the main window the active one.
activate() {
    local i
    wmctrl -i -a "$E2E_WIN" || fail "wmctrl could not activate the window"
    for i in $(seq 50); do
        [ "$(xdotool getactivewindow 2>/dev/null)" = "$E2E_WIN" ] && return 0
        sleep 0.1
    done
    fail "the window manager did not make the main window active"
}

e2e_step "the window is managed, with a title bar"
e2e_start "$1"
frame_geometry
[ "$TITLE_HEIGHT" -gt 0 ] || fail "openbox put no title bar on the window"

e2e_step "the window and a message box are centred by their outer frames"
e2e_check_centred "$E2E_WIN" "the main window"
activate
e2e_keys alt+i
e2e_wait_window '^Informationen$'
box=$E2E_FOUND
e2e_check_centred "$box" "the \"Informationen\" box"
e2e_wait_focus "$box" "the \"Informationen\" box"
e2e_keys Return
e2e_wait_no_window '^Informationen$'

e2e_step "dragging with Alt and the right mouse button does not resize it"
# openbox's stock binding for resizing a window from anywhere inside it.
activate
xdotool mousemove --sync $((E2E_GEO_X + E2E_GEO_W - 20)) $((E2E_GEO_Y + E2E_GEO_H - 20)) \
    keydown alt mousedown 3 sleep 0.2 \
    mousemove_relative --sync 40 40 sleep 0.2 mousemove_relative --sync 40 40 sleep 0.2 \
    mouseup 3 keyup alt || fail "xdotool drag failed"
sleep 0.5
e2e_geometry "$E2E_WIN"
[ "${E2E_GEO_W}x${E2E_GEO_H}" = "${E2E_WIN_W}x${E2E_WIN_H}" ] ||
    fail "the window is now ${E2E_GEO_W}x${E2E_GEO_H}, not ${E2E_WIN_W}x${E2E_WIN_H}"

for close_by in "the close box" "Alt+F4" "wmctrl -c"; do
    e2e_step "closing by $close_by ends the program with exit code 0"
    [ -n "$E2E_APP_PID" ] || e2e_start "$1"
    activate
    case $close_by in
        "the close box")
            # The stock theme puts it last at the right end of the title bar.
            frame_geometry
            xdotool mousemove --sync $((FRAME_RIGHT - 11)) $((FRAME_TOP + TITLE_HEIGHT / 2)) click 1 ||
                fail "xdotool click failed"
            ;;
        "Alt+F4") xdotool key alt+F4 2>>"$E2E_DIR/xdotool.log" || true ;;
        "wmctrl -c") wmctrl -i -c "$E2E_WIN" || fail "wmctrl -c failed" ;;
    esac
    e2e_wait_exit 5
    [ "$E2E_STATUS" -eq 0 ] || fail "the program ended with exit code $E2E_STATUS"
done

e2e_pass "window manager"
