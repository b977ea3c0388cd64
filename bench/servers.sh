# What measure.sh runs each program on, and the end of what it started: an
# Xvfb on a display of its own, a way to stop processes and to wait for one
# to end. It stays in bash with measure.sh, whose timings are read with no
# process started (the tests drive the program from tests/e2e/driver.py).
#
# The sourcing script defines fail MESSAGE..., which must not return.
# shellcheck shell=bash disable=SC2034 # its variables are for the sourcing script

XVFB_PID=

# xvfb_start DIR: starts Xvfb and exports DISPLAY once it answers; sets
# XVFB_PID. With -displayfd the server takes the first free display number
# itself, so parallel runs do not pick numbers of their own. A number just
# given up by a departing server can still be refused by that server's lock a
# moment after the new one has answered; the new one then ends, and is
# started again.
xvfb_start() {
    local dir=$1 attempt
    for attempt in 1 2 3 4 5; do
        _xvfb_try "$dir" && return 0
        echo "Xvfb, attempt $attempt: $(cat "$dir/xvfb.log")" >>"$dir/xvfb-attempts.log"
    done
    fail "no Xvfb came up in 5 tries; last log: $(cat "$dir/xvfb.log")"
}

_xvfb_try() {
    local dir=$1 number=
    XVFB_PID=
    : >"$dir/display"
    Xvfb -displayfd 3 -nolisten tcp -screen 0 1280x1024x24 3>"$dir/display" \
        2>"$dir/xvfb.log" &
    local pid=$!
    for _ in $(seq 200); do
        kill -0 "$pid" 2>/dev/null || break
        [ -n "$number" ] || number=$(head -n 1 "$dir/display" 2>/dev/null)
        if [ -n "$number" ] && xdpyinfo -display ":$number" >/dev/null 2>&1; then
            # Still there a moment later: not refused by a departing server's lock.
            sleep 0.3
            if kill -0 "$pid" 2>/dev/null && xdpyinfo -display ":$number" >/dev/null 2>&1; then
                XVFB_PID=$pid
                export DISPLAY=":$number"
                return 0
            fi
            break
        fi
        sleep 0.05
    done
    kill "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
    return 1
}

# process_wait_exit PID SECONDS: waits up to SECONDS for the child PID to
# end; sets EXIT_STATUS to its exit code, or fails.
process_wait_exit() {
    local pid=$1 deadline=$((SECONDS + $2))
    while kill -0 "$pid" 2>/dev/null; do
        [ $SECONDS -lt $deadline ] || fail "the program still runs $2 s later"
        sleep 0.05
    done
    EXIT_STATUS=0
    wait "$pid" || EXIT_STATUS=$?
}

# window_focus WINDOW: gives it the keyboard focus, as a click into it or a
# window manager would.
window_focus() {
    timeout 10 xdotool windowfocus --sync "$1" || fail "could not focus window $1"
}

# quit_alt_s WINDOW PID SECONDS LOG: gives the window the keyboard focus,
# presses Alt+S and waits up to SECONDS for PID to end; sets EXIT_STATUS. The
# window may be gone before xdotool sends the key releases, which it then
# reports as an X error, kept in LOG; the exit shows whether Alt+S worked.
quit_alt_s() {
    window_focus "$1"
    xdotool key alt+s 2>>"$4" || true
    process_wait_exit "$2" "$3"
}

# process_stop PID...: TERM to each, up to two seconds' grace, then KILL;
# every one is waited for.
process_stop() {
    local pid i
    [ $# -gt 0 ] || return 0
    kill -TERM "$@" 2>/dev/null || true
    for ((i = 0; i < 40; i++)); do
        for pid in "$@"; do
            kill -0 "$pid" 2>/dev/null && break
            pid=
        done
        [ -n "$pid" ] || break
        sleep 0.05
    done
    kill -KILL "$@" 2>/dev/null || true
    for pid in "$@"; do
        wait "$pid" 2>/dev/null || true
    done
}
