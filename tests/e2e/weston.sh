# Helpers for end-to-end scripts on a real Wayland compositor: weston with
# its X11 backend inside the script's Xvfb, and the program on it with Qt's
# native Wayland platform and Qt's own title bar. Source lib.sh first, then
# this file; call e2e_begin, e2e_start_weston and e2e_start_wayland.
#
# Wayland windows are no X windows: their places are read from the screen's
# pixels. weston shows a plain background, and every window the program has
# is a rectangle in other colours on it.
# shellcheck shell=bash

readonly E2E_WESTON_W=1024 E2E_WESTON_H=768
readonly E2E_WESTON_BG=204060
# Qt's title bar on Wayland: 3 pixels of frame at the sides and at the foot,
# 30 at the top; its maximise button 18 x 18, centred 40 pixels left of the
# frame's right edge and 15 below its top.
readonly E2E_WL_LEFT=3 E2E_WL_TOP=30 E2E_WL_FRAME_W=6 E2E_WL_FRAME_H=33
readonly E2E_WL_MAXIMISE_DX=40 E2E_WL_MAXIMISE_DY=15
# The bottom-right corner of the output is left out of every search: the
# pointer rests there, and so does a window that is moved out of the way.
readonly E2E_WL_CORNER_W=90 E2E_WL_CORNER_H=40

E2E_WESTON_WIN=

# e2e_start_weston [--xwayland]: weston on the script's X display, with a
# socket and runtime folder of its own; sets WAYLAND_DISPLAY for the program.
e2e_start_weston() {
    e2e_need weston:weston
    local socket="quindelo-$$-$RANDOM" i
    cat >"$E2E_DIR/weston.ini" <<INI
[core]
idle-time=0

[input-method]
path=

[shell]
locking=false
panel-position=none
background-color=0xff$E2E_WESTON_BG
animation=none
close-animation=none
startup-animation=none
focus-animation=none
INI
    XDG_RUNTIME_DIR="$E2E_DIR/runtime" weston --config="$E2E_DIR/weston.ini" \
        --backend=x11-backend.so --use-pixman --socket="$socket" \
        --width=$E2E_WESTON_W --height=$E2E_WESTON_H "$@" >"$E2E_DIR/weston.log" 2>&1 &
    WM_PID=$!
    for i in $(seq 100); do
        kill -0 "$WM_PID" 2>/dev/null || fail "weston did not start: $(tail -n 5 "$E2E_DIR/weston.log")"
        if [ -S "$E2E_DIR/runtime/$socket" ]; then
            E2E_WESTON_WIN=$(xwininfo -root -tree | awk '/"Weston Compositor/ { print $1; exit }')
            [ -n "$E2E_WESTON_WIN" ] && _e2e_weston_ready && break
        fi
        sleep 0.1
    done
    if [ "$i" -ge 100 ]; then
        import -silent -window root "png24:$E2E_DIR/weston-not-ready.png" || true
        fail "weston's desktop did not appear within 10 s (screenshot $E2E_DIR/weston-not-ready.png)"
    fi
    E2E_WAYLAND_DISPLAY=$socket
    # weston follows the X pointer only after it has once entered its window;
    # keys reach it while its window has the X input focus.
    xdotool mousemove --sync 1200 900 sleep 0.2 mousemove --sync 500 400 sleep 0.2 \
        mousemove --sync $((E2E_WESTON_W - 1)) $((E2E_WESTON_H - 1)) || fail "xdotool mousemove failed"
    xdotool windowfocus --sync "$E2E_WESTON_WIN" || fail "could not focus weston's window"
}

# The screenshot holds the X pointer too, which may rest on one of the two
# probes; it cannot cover both.
_e2e_weston_ready() {
    import -silent -window root "png24:$E2E_DIR/weston-ready.png" 2>/dev/null &&
        e2e_pixels "$E2E_DIR/weston-ready.png" 5 5 600 300 &&
        { [ "${E2E_PIXELS[0]}" = "$E2E_WESTON_BG" ] || [ "${E2E_PIXELS[1]}" = "$E2E_WESTON_BG" ]; }
}

# e2e_wl_find NAME: screenshots the output as E2E_DIR/NAME.png (in E2E_SHOT)
# and sets E2E_WL_X, E2E_WL_Y, E2E_WL_W, E2E_WL_H to the rectangle around
# everything that is not background (width 0 when there is nothing).
e2e_wl_find() {
    E2E_SHOT="$E2E_DIR/$1.png"
    import -silent -window root -crop "${E2E_WESTON_W}x${E2E_WESTON_H}+0+0" +repage "png24:$E2E_SHOT" ||
        fail "could not take a screenshot"
    local box
    box=$(convert "$E2E_SHOT" -fill "#$E2E_WESTON_BG" \
        -draw "rectangle $((E2E_WESTON_W - E2E_WL_CORNER_W)),$((E2E_WESTON_H - E2E_WL_CORNER_H)) $E2E_WESTON_W,$E2E_WESTON_H" \
        -bordercolor "#$E2E_WESTON_BG" -border 1 -format '%@' info: 2>/dev/null) ||
        fail "could not read $E2E_SHOT"
    if [[ ! $box =~ ^([0-9]+)x([0-9]+)\+(-?[0-9]+)\+(-?[0-9]+)$ ]] || [ "${BASH_REMATCH[1]}" -le 1 ]; then
        E2E_WL_X=0 E2E_WL_Y=0 E2E_WL_W=0 E2E_WL_H=0
        return 0
    fi
    E2E_WL_W=${BASH_REMATCH[1]} E2E_WL_H=${BASH_REMATCH[2]}
    E2E_WL_X=$((BASH_REMATCH[3] - 1)) E2E_WL_Y=$((BASH_REMATCH[4] - 1))
}

# e2e_wl_wait_size W H [SECONDS]: waits until the windows on screen make one
# rectangle of this outer size.
e2e_wl_wait_size() {
    local deadline=$((SECONDS + ${3:-10}))
    while :; do
        e2e_wl_find "find-$((++E2E_ROWS_SHOTS))"
        [ "${E2E_WL_W}x${E2E_WL_H}" = "$1x$2" ] && return 0
        [ $SECONDS -lt $deadline ] || break
        kill -0 "$E2E_APP_PID" 2>/dev/null || fail "the program has ended"
        sleep 0.2
    done
    fail "the windows on screen are ${E2E_WL_W}x${E2E_WL_H} at $E2E_WL_X,$E2E_WL_Y, not $1x$2" \
        "(screenshot $E2E_SHOT)"
}

# e2e_wl_main_window: the rectangle found is the main window; the
# client-area helpers of lib.sh (e2e_grab, e2e_read_rows...) read it.
e2e_wl_main_window() {
    E2E_GEO_X=$((E2E_WL_X + E2E_WL_LEFT)) E2E_GEO_Y=$((E2E_WL_Y + E2E_WL_TOP))
    E2E_GEO_W=$((E2E_WL_W - E2E_WL_FRAME_W)) E2E_GEO_H=$((E2E_WL_H - E2E_WL_FRAME_H))
}

# On Wayland, the main window's place is the one last found on screen.
e2e_geometry() { :; }

# e2e_start_wayland PROGRAM: starts it natively on weston, with no X display
# to fall back to, and waits for its main window.
e2e_start_wayland() {
    [ -x "$1" ] || fail "no program at $1"
    : >"$E2E_DIR/app.log"
    env -u DISPLAY QT_QPA_PLATFORM=wayland WAYLAND_DISPLAY="$E2E_WAYLAND_DISPLAY" \
        XDG_RUNTIME_DIR="$E2E_DIR/runtime" DBUS_SESSION_BUS_ADDRESS="unix:path=$E2E_DIR/runtime/bus" \
        "$1" >"$E2E_DIR/app.log" 2>&1 &
    E2E_APP_PID=$!
    E2E_WIN=$E2E_WESTON_WIN
    e2e_wl_wait_size $((E2E_WIN_W + E2E_WL_FRAME_W)) $((E2E_WIN_H + E2E_WL_FRAME_H)) 20
    e2e_wl_main_window
}

# e2e_wl_click X Y: a left click at this point of the output.
e2e_wl_click() {
    xdotool mousemove --sync "$1" "$2" sleep 0.2 click 1 sleep 0.2 ||
        fail "xdotool click at $1,$2 failed"
    xdotool mousemove --sync $((E2E_WESTON_W - 1)) $((E2E_WESTON_H - 1))
}

# e2e_wl_drag X Y TO_X TO_Y: presses the left button at X Y, moves the
# pointer to TO_X TO_Y in steps and lets go; from a title bar, this moves
# the window.
e2e_wl_drag() {
    xdotool mousemove --sync "$1" "$2" mousedown 1 sleep 0.2 \
        mousemove --sync $(($1 + 10)) $(($2 + 10)) sleep 0.2 \
        mousemove --sync "$3" "$4" sleep 0.2 mouseup 1 sleep 0.2 \
        mousemove --sync $((E2E_WESTON_W - 1)) $((E2E_WESTON_H - 1)) || fail "xdotool drag failed"
}

# e2e_wl_check_fixed_border WHAT: dragging the bottom-right corner of the
# window found last leaves it as it was.
e2e_wl_check_fixed_border() {
    local before="${E2E_WL_W}x${E2E_WL_H}+$E2E_WL_X+$E2E_WL_Y"
    local x=$((E2E_WL_X + E2E_WL_W - 2)) y=$((E2E_WL_Y + E2E_WL_H - 2))
    xdotool mousemove --sync $x $y sleep 0.3 mousedown 1 sleep 0.2 \
        mousemove --sync $((x + 10)) $((y + 10)) sleep 0.2 \
        mousemove --sync $((x + 60)) $((y + 60)) sleep 0.3 mouseup 1 sleep 0.3 \
        mousemove --sync $((E2E_WESTON_W - 1)) $((E2E_WESTON_H - 1)) || fail "xdotool drag failed"
    # weston draws the pointer where it last saw it: on a busy machine it can
    # still stand beside the window in the first screenshot, and would count
    # as part of it. A window that was resized stays resized.
    local deadline=$((SECONDS + 3))
    while :; do
        e2e_wl_find "$1-dragged"
        [ "${E2E_WL_W}x${E2E_WL_H}+$E2E_WL_X+$E2E_WL_Y" = "$before" ] && return 0
        [ $SECONDS -lt $deadline ] || break
        sleep 0.3
    done
    fail "dragging the corner of $1 made ${E2E_WL_W}x${E2E_WL_H}+$E2E_WL_X+$E2E_WL_Y of" \
        "$before (screenshot $E2E_SHOT)"
}

# e2e_wl_click_maximise: clicks the maximise button of the window found last.
e2e_wl_click_maximise() {
    e2e_wl_click $((E2E_WL_X + E2E_WL_W - E2E_WL_MAXIMISE_DX)) $((E2E_WL_Y + E2E_WL_MAXIMISE_DY))
}

# e2e_wl_check_running WHAT: the program has not ended.
e2e_wl_check_running() {
    sleep 0.5
    if ! kill -0 "$E2E_APP_PID" 2>/dev/null; then
        E2E_STATUS=0
        wait "$E2E_APP_PID" || E2E_STATUS=$?
        E2E_APP_PID=
        fail "the program ended with exit code $E2E_STATUS $1"
    fi
}
