#!/usr/bin/env bash
# Measures what Quindelo costs while it sits open, against the floor program and xclock.
#
# Usage: bench/measure.sh QUINDELO_BINARY FLOOR_BINARY [rounds=3] [idle_seconds=60]
#
# Each run starts one program under its own Xvfb and takes, for the whole process:
#   - milliseconds from launch until its window is viewable,
#   - resident memory (VmRSS) two seconds after that,
#   - CPU milliseconds (utime + stime) over the idle window,
#   - voluntary context switches per second over the idle window, summed over all threads;
#     in an idle GUI program nearly every one is a wake-up from poll().
# Rounds alternate Quindelo, floor, xclock so that drift on the machine hits all three alike.
# The table gives the median of each figure and the ratio Quindelo / floor.
# Progress goes to stderr, the table to stdout.
#
# Needs the Debian packages xvfb, x11-utils (xdpyinfo), xdotool and x11-apps (xclock).
set -euo pipefail

usage() {
    echo "usage: $0 QUINDELO_BINARY FLOOR_BINARY [rounds=3] [idle_seconds=60]" >&2
    exit 2
}

[[ $# -ge 2 && $# -le 4 ]] || usage
quindelo=$1
floor=$2
rounds=${3:-3}
idle=${4:-60}
[[ $rounds =~ ^[1-9][0-9]*$ && $idle =~ ^[1-9][0-9]*$ ]] || usage
for binary in "$quindelo" "$floor"; do
    [[ -x $binary ]] || { echo "$0: not an executable: $binary" >&2; exit 2; }
done
for tool in Xvfb xdpyinfo xdotool xclock getconf timeout; do
    command -v "$tool" >/dev/null || {
        echo "$0: $tool is missing (apt-get install xvfb x11-utils xdotool x11-apps)" >&2
        exit 2
    }
done

# shellcheck source=servers.sh
. "$(dirname "$0")/servers.sh"

clk_tck=$(getconf CLK_TCK)
work=$(mktemp -d)
mkdir -m 700 "$work/runtime"
prog_pid=
sleep_pid=

cleanup() {
    [[ -n $sleep_pid ]] && kill "$sleep_pid" 2>/dev/null
    # shellcheck disable=SC2086 # either may be empty
    process_stop $prog_pid $XVFB_PID
    rm -rf "$work"
}
trap cleanup EXIT
trap 'exit 130' INT TERM

fail() {
    echo "$0: $*" >&2
    local log
    for log in "$work"/*.log; do
        [[ -s $log ]] && { echo "--- ${log##*/}" >&2; tail -n 20 "$log" >&2; }
    done
    exit 1
}

# Wall clock in microseconds, from bash itself so that taking it costs no process.
# The separator in EPOCHREALTIME follows the locale, hence stripping any non-digit.
now_us() {
    echo "${EPOCHREALTIME//[!0-9]/}"
}

# utime + stime of the whole process in clock ticks. Fields after the command name, which
# may hold spaces and parentheses, so cut at the last ") ": state is the first, utime the
# twelfth, stime the thirteenth.
cpu_ticks() {
    local stat rest fields
    stat=$(</proc/"$1"/stat)
    rest=${stat##*) }
    read -ra fields <<<"$rest"
    echo $((fields[11] + fields[12]))
}

# Voluntary context switches summed over the process's threads. A thread that ends between
# the listing and the read is skipped.
voluntary_switches() {
    local sum=0 file key value
    for file in /proc/"$1"/task/*/status; do
        {
            while read -r key value _; do
                if [[ $key == voluntary_ctxt_switches: ]]; then
                    sum=$((sum + value))
                fi
            done <"$file"
        } 2>/dev/null || true
    done
    echo "$sum"
}

# run_one NAME CLOSE COMMAND...: measures one program and appends its figures to results.
# CLOSE is "alt+s" (the program must quit on that key with exit code 0) or "kill".
run_one() {
    local name=$1 close=$2
    shift 2
    local start visible window launch_ms rss_kb cpu0 cpu1 switches0 switches1 idle0 idle1
    local deadline wait_us

    # A fresh Xvfb for each run; it exports DISPLAY for the program and xdotool.
    xvfb_start "$work"
    export XDG_RUNTIME_DIR=${XDG_RUNTIME_DIR:-$work/runtime}

    start=$(now_us)
    QT_QPA_PLATFORM=xcb "$@" >"$work/$name.log" 2>&1 &
    prog_pid=$!

    # Poll for a viewable window of this pid (_NET_WM_PID, which Qt and xclock both set).
    # One xdotool call takes about 5 ms here and we sleep 2 ms between calls, so the
    # reading is late by at most one poll period, under 10 ms. No window manager runs, so
    # viewable means mapped by the program itself.
    deadline=$((start + 20000000))
    window=
    while :; do
        if window=$(xdotool search --onlyvisible --pid "$prog_pid" 2>/dev/null); then
            window=${window%%$'\n'*}
            [[ -n $window ]] && break
        fi
        kill -0 "$prog_pid" 2>/dev/null || fail "$name exited before showing a window"
        (($(now_us) < deadline)) || fail "$name showed no window within 20 s"
        sleep 0.002
    done
    visible=$(now_us)
    launch_ms=$(((visible - start + 500) / 1000))

    # The focus, as a window manager gives a new window, so that the focused
    # line edit's caret blinks, for as long as the program lets it.
    window_focus "$window" >/dev/null
    wait_us=$((visible + 2000000 - $(now_us)))
    ((wait_us > 0)) && sleep "$(printf '%d.%06d' $((wait_us / 1000000)) $((wait_us % 1000000)))"
    rss_kb=$(awk '/^VmRSS:/ { print $2 }' /proc/"$prog_pid"/status)

    # The idle window: nothing but sleep here, so the script sends the program nothing.
    cpu0=$(cpu_ticks "$prog_pid")
    switches0=$(voluntary_switches "$prog_pid")
    idle0=$(now_us)
    # In the background so that a signal to this script ends the wait at once.
    sleep "$idle" &
    sleep_pid=$!
    wait "$sleep_pid"
    sleep_pid=
    cpu1=$(cpu_ticks "$prog_pid")
    switches1=$(voluntary_switches "$prog_pid")
    idle1=$(now_us)
    kill -0 "$prog_pid" 2>/dev/null || fail "$name ended during the idle window"

    if [[ $close == alt+s ]]; then
        quit_alt_s "$window" "$prog_pid" 10 "$work/xdotool.log" >/dev/null
        prog_pid=
        ((EXIT_STATUS == 0)) || fail "$name quit with exit code $EXIT_STATUS"
    else
        process_stop "$prog_pid"
        prog_pid=
    fi
    process_stop "$XVFB_PID"
    XVFB_PID=

    awk -v name="$name" -v launch="$launch_ms" -v rss="$rss_kb" \
        -v ticks=$((cpu1 - cpu0)) -v hz="$clk_tck" -v sw=$((switches1 - switches0)) \
        -v us=$((idle1 - idle0)) 'BEGIN {
            printf "%s %d %.1f %d %.2f\n", name, launch, rss / 1024, ticks * 1000 / hz, sw * 1e6 / us
        }' >>"$work/results"
    tail -n 1 "$work/results" |
        awk '{ printf "  %-8s visible %5d ms  RSS %6.1f MiB  CPU %5d ms  %7.2f vol. switches/s\n",
                      $1, $2, $3, $4, $5 }' >&2
}

: >"$work/results"
for ((round = 1; round <= rounds; round++)); do
    echo "round $round/$rounds (idle $idle s each)" >&2
    run_one quindelo alt+s "$quindelo"
    run_one floor alt+s "$floor"
    run_one xclock kill xclock -digital -update 1
done

# median PROGRAM COLUMN
median() {
    awk -v name="$1" -v col="$2" '$1 == name { print $col }' "$work/results" | sort -g |
        awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'
}

declare -A med
for name in quindelo floor xclock; do
    for col in 2 3 4 5; do
        med[$name,$col]=$(median "$name" "$col")
    done
done

echo "Medians of $rounds runs each; idle window $idle s; own Xvfb 1280x1024x24 per run"
printf '%-16s %12s %10s %12s %12s\n' program "visible ms" "RSS MiB" "CPU ms/${idle}s" "vol. csw/s"
for name in quindelo floor xclock; do
    printf '%-16s %12.0f %10.1f %12.0f %12.2f\n' "$name" \
        "${med[$name,2]}" "${med[$name,3]}" "${med[$name,4]}" "${med[$name,5]}"
done
ratios=()
for col in 2 3 4 5; do
    ratios+=("$(awk -v q="${med[quindelo,$col]}" -v f="${med[floor,$col]}" \
        'BEGIN { if (f == 0) print "n/a"; else printf "%.2f", q / f }')")
done
printf '%-16s %12s %10s %12s %12s\n' "quindelo/floor" "${ratios[@]}"
