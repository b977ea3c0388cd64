#!/usr/bin/env bash
# Natively on weston, the program ends every time it is told to: fifteen
# starts, each ended with Alt+S, each gone within 5 s with exit code 0. Qt's
# own Wayland teardown could hang for good when its event threads were slow
# to run; all of the program's threads share one CPU with a busy loop here,
# so that they are, and the hang then showed in every third to tenth exit.
# Usage: wayland_exit.sh PROGRAM
. "$(dirname "$0")/lib.sh"
. "$(dirname "$0")/weston.sh"

e2e_need taskset:util-linux
e2e_begin wayland_exit
e2e_start_weston

cpu=$(awk '/^Cpus_allowed_list:/ { split($2, a, "[-,]"); print a[1] }' /proc/self/status)
taskset -c "$cpu" bash -c 'while :; do :; done' &
# shellcheck disable=SC2034 # lib.sh ends it with the rest
E2E_HELPER_PIDS=$!

for round in $(seq 15); do
    e2e_step "start $round, ended with Alt+S"
    e2e_start_wayland "$1"
    taskset -a -p -c "$cpu" "$E2E_APP_PID" >/dev/null || fail "could not pin the program to CPU $cpu"
    # A click on the heading makes it the active window.
    e2e_wl_click $((E2E_GEO_X + 170)) $((E2E_GEO_Y + 30))
    sleep 0.3
    xdotool key alt+s || fail "xdotool key alt+s failed"
    e2e_wait_exit 5
    [ "$E2E_STATUS" -eq 0 ] || fail "the program ended with exit code $E2E_STATUS after Alt+S"
    # Until weston has taken the window away, the next one is not found alone.
    deadline=$((SECONDS + 5))
    until e2e_wl_find "gone-$round" && [ "$E2E_WL_W" -eq 0 ]; do
        [ $SECONDS -lt $deadline ] || fail "the window is still on screen (screenshot $E2E_SHOT)"
        sleep 0.2
    done
done

e2e_pass "wayland_exit"
