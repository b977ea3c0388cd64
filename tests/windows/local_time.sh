#!/usr/bin/env bash
# Local time under Wine: the system-time panel shows Windows' own local time
# (GetLocalTime, which the tests' probe reads beside it), in a half-hour zone,
# whatever TZ the program finds in its environment, and it follows a change
# of Windows' zone within a tick or two, without a restart.
#
# Wine 8 has no tzutil, and it takes Windows' zone at every reading from the
# Unix side of the process: TZ, or else /etc/localtime. So the script runs in
# a mount namespace of its own, where a zone file bound over /etc/localtime is
# Windows' zone setting, and changing that binding changes the zone for every
# Windows program of the prefix at once, as tzutil /s would on Windows.
# Usage: local_time.sh QUINDELO_EXE
if [ -z "${QUINDELO_OWN_MOUNTS:-}" ]; then
    export QUINDELO_OWN_MOUNTS=1
    # As root a mount namespace; otherwise one inside a user namespace.
    for namespaces in "--mount" "--user --map-root-user --mount"; do
        # shellcheck disable=SC2086 # the options, one word each
        if unshare $namespaces --propagation private true 2>/dev/null; then
            exec unshare $namespaces --propagation private bash "$0" "$@"
        fi
    done
    echo "FAIL: no mount namespace can be made here (as root it needs CAP_SYS_ADMIN, otherwise" \
        "user namespaces), so Windows' zone cannot be changed under Wine" >&2
    exit 1
fi
. "$(dirname "$0")/winelib.sh"

[ -f "$1" ] || fail "no program at $1"
unset TZ
wine_begin local-time
cp "$1" "$WINEPREFIX/drive_c/quindelo.exe"

# set_zone NAME: Windows' zone (and the one date and the checks go by).
set_zone() {
    mount --bind "/usr/share/zoneinfo/$1" /etc/localtime || fail "could not bind $1 over /etc/localtime"
    [ "$(date +%Z)" = "$(TZ=$1 date +%Z)" ] || fail "the zone is $(date +%Z), not $1's"
}

# check_windows_time: GetLocalTime, read by the probe, is the zone's local
# time, so that the LEDs are checked against what Windows says.
check_windows_time() {
    local windows want
    windows=$(wine "$WINE_PROBE" localtime 2>/dev/null | tr -d '\r')
    want=$(date +%H:%M)
    # A minute may begin between the two readings.
    [ "${windows%:*.*}" = "$want" ] || [ "${windows%:*.*}" = "$(date -d '-1 minute' +%H:%M)" ] ||
        fail "GetLocalTime says $windows, but it is $want in $(date +%Z)"
    echo "   GetLocalTime: $windows; date: $(date +%T) $(date +%Z)"
}

# wait_clock_rows NAME SECONDS: the system-time LEDs show the local time
# within SECONDS.
wait_clock_rows() {
    local deadline=$((SECONDS + $2)) start=$SECONDS
    until (e2e_check_clock_rows "$1") 2>"$E2E_DIR/rows.log"; do
        [ $SECONDS -lt $deadline ] || fail "not within $2 s: $(cat "$E2E_DIR/rows.log")"
        sleep 0.2
    done
    echo "   within $((SECONDS - start)) s"
}

quit() {
    # Each start puts the window in the same place, and xdotool's synced move
    # to where the pointer already is waits for a motion that never comes.
    xdotool mousemove 0 0 || fail "xdotool mousemove failed"
    wine_activate
    xdotool key alt+s 2>>"$E2E_DIR/xdotool.log" || true
    e2e_wait_exit 10
}

e2e_step "in India's zone (UTC+5:30), with no TZ, the LEDs show Windows' local time"
set_zone Asia/Kolkata
check_windows_time
wine_start 'C:\quindelo.exe'
sleep 1.2 # the first tick comes within a second of the window
e2e_check_clock_rows kolkata

e2e_step "Windows' zone becomes St. John's (UTC-3:30 or -2:30): the running program follows"
set_zone America/St_Johns
check_windows_time
# At the next tick as a rule; under load Wine has once given the old zone for
# one tick more.
wait_clock_rows st-johns 5
quit

for zone in Asia/Kolkata CCC-5:30; do
    e2e_step "started with TZ=$zone in its environment, it still shows Windows' zone, St. John's"
    # In the user's environment variables, as a Unix tool kit for Windows
    # sets it, and so for Windows programs only: Wine's zone stays as it is.
    wine reg add 'HKCU\Environment' /v TZ /d "$zone" /f >/dev/null 2>&1 || fail "could not set TZ"
    [ "$(wine cmd /c 'echo %TZ%' 2>/dev/null | tr -d '\r')" = "$zone" ] || fail "TZ is not $zone for Windows programs"
    wine_start 'C:\quindelo.exe'
    sleep 1.2
    check_windows_time
    e2e_check_clock_rows "tz-$(tr -c "A-Za-z0-9\n" - <<<"$zone")"
    quit
done
wine reg delete 'HKCU\Environment' /v TZ /f >/dev/null 2>&1 || fail "could not remove TZ"

e2e_step "with TZ=Asia/Kolkata for Wine too, Windows' zone is India's, and so are the LEDs"
export TZ=Asia/Kolkata
check_windows_time
wine_start 'C:\quindelo.exe'
sleep 1.2
e2e_check_clock_rows wine-tz
quit
e2e_pass "Windows' local time, whatever TZ says"
