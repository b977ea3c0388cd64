#!/usr/bin/env bash
# Builds the Windows program (scripts/build-windows.sh) and tries it under
# Wine in Xvfb, as Windows 10: the clock tests as a Windows program, the
# files' own checks, the program driven from outside, its show states (these
# two again as Windows 11), its local time, the installer.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/build-windows.sh
out=$PWD/build/windows

# One Wine prefix booted here; each test works in a copy of its own.
template_dir=$(mktemp -d "${TMPDIR:-/tmp}/quindelo-wine.XXXXXX")
trap 'rm -rf "$template_dir"' EXIT
export QUINDELO_WINE_TEMPLATE=$template_dir/prefix
export QUINDELO_WINE_PROBE=$out/clock-tests/tests/windows/probe/windowsprobe.exe
/usr/bin/python3 tests/windows/wine_template.py "$QUINDELO_WINE_TEMPLATE"

passed=0 failed=0 failures=()
# run NAME TEST ARGUMENT...: one test file of tests/windows, counted.
run() {
    local name=$1 test=$2
    shift 2
    echo "---- windows_$name"
    if /usr/bin/python3 "tests/windows/${test}_test.py" "$@"; then
        passed=$((passed + 1))
    else
        failed=$((failed + 1))
        failures+=("$name")
    fi
}
run files files "$out"
run clock_tests clock_tests "$out/clock-tests/tests/clock/clock_tests.exe"
run program program "$out/quindelo.exe"
run show_states show_states "$out/quindelo.exe"
run local_time local_time "$out/quindelo.exe"
# The prefix is Windows 10; start-up and show states once more as Windows 11.
QUINDELO_WINE_WINDOWS=11 run program_win11 program "$out/quindelo.exe"
QUINDELO_WINE_WINDOWS=11 run show_states_win11 show_states "$out/quindelo.exe"
run installer installer "$out/quindelo-2.0-setup.exe"

echo "Windows tests: $passed passed, $failed failed"
[ "$failed" -eq 0 ] || {
    echo "failed: ${failures[*]}" >&2
    exit 1
}
