#!/usr/bin/env bash
# Started without a graphical session, the program says in one German line
# what is missing and what to set, and ends with exit code 1: no abort, no
# advice to reinstall. Once with nothing set, once with a display that is
# set but does not answer.
# Usage: no_display.sh PROGRAM
. "$(dirname "$0")/lib.sh"

E2E_DIR=$(mktemp -d "${TMPDIR:-/tmp}/quindelo-e2e-no-display.XXXXXX")
trap _e2e_cleanup EXIT
mkdir -m 700 "$E2E_DIR/runtime"

# run_without_session WANTED ENV...: runs the program with this environment
# and checks the exit code and the last line it printed.
run_without_session() {
    local wanted=$1 status=0
    shift
    : >"$E2E_DIR/app.log"
    env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM XDG_RUNTIME_DIR="$E2E_DIR/runtime" "$@" \
        timeout 20 "$PROGRAM" >"$E2E_DIR/app.log" 2>&1 || status=$?
    [ "$status" -eq 1 ] || fail "exit code $status, wanted 1"
    if grep -qi 'reinstall' "$E2E_DIR/app.log"; then
        fail "the output still advises to reinstall"
    fi
    local last
    last=$(tail -n 1 "$E2E_DIR/app.log")
    [[ $last == *"kann nicht starten: "*"$wanted"*"DISPLAY"*"WAYLAND_DISPLAY"*"setzen." ]] ||
        fail "the last line is \"$last\", not one naming \"$wanted\" and what to set"
    echo "   $last"
}

PROGRAM=$1
[ -x "$PROGRAM" ] || fail "no program at $PROGRAM"

e2e_step "neither DISPLAY nor WAYLAND_DISPLAY set"
run_without_session "weder DISPLAY noch WAYLAND_DISPLAY ist gesetzt"

e2e_step "a DISPLAY nobody answers on"
# A display number without a server: no lock file, no socket.
for _ in $(seq 20); do
    n=$((RANDOM % 900 + 100))
    [ -e "/tmp/.X$n-lock" ] || [ -e "/tmp/.X11-unix/X$n" ] || break
done
run_without_session "antwortet nicht (DISPLAY=:$n)" DISPLAY=":$n"

e2e_step "a WAYLAND_DISPLAY nobody answers on"
run_without_session "antwortet nicht (WAYLAND_DISPLAY=quindelo-none)" WAYLAND_DISPLAY=quindelo-none

e2e_pass "no display"
