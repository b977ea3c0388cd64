#!/usr/bin/env bash
# Builds the Windows program (scripts/build-windows.sh) and tries it under
# Wine in Xvfb, as Windows 10: the clock tests as a Windows program, the
# files' own checks, the program driven from outside, its show states (these
# two again as Windows 11), its local time, the installer.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/build-windows.sh
out=$PWD/build/windows

# One Wine prefix booted here; each script works in a copy of its own.
template_dir=$(mktemp -d "${TMPDIR:-/tmp}/quindelo-wine.XXXXXX")
trap 'rm -rf "$template_dir"' EXIT
export QUINDELO_WINE_TEMPLATE=$template_dir/prefix
export QUINDELO_WINE_PROBE=$out/clock-tests/tests/windows/probe/windowsprobe.exe
bash -c '. tests/windows/winelib.sh && wine_template "$QUINDELO_WINE_TEMPLATE"'

passed=0 failed=0 failures=()
run() {
    local name=$1
    shift
    echo "---- windows_$name"
    if "$@"; then
        passed=$((passed + 1))
    else
        failed=$((failed + 1))
        failures+=("$name")
    fi
}
run files bash tests/windows/files.sh "$out"
run clock_tests bash tests/windows/clock_tests.sh "$out/clock-tests/tests/clock/clock_tests.exe"
run program bash tests/windows/program.sh "$out/quindelo.exe"
run show_states bash tests/windows/show_states.sh "$out/quindelo.exe"
run local_time bash tests/windows/local_time.sh "$out/quindelo.exe"
# The prefix is Windows 10; start-up and show states once more as Windows 11.
run program_win11 env QUINDELO_WINE_WINDOWS=11 bash tests/windows/program.sh "$out/quindelo.exe"
run show_states_win11 env QUINDELO_WINE_WINDOWS=11 bash tests/windows/show_states.sh "$out/quindelo.exe"
run installer bash tests/windows/installer.sh "$out/quindelo-2.0-setup.exe"

echo "Windows tests: $passed passed, $failed failed"
[ "$failed" -eq 0 ] || { echo "failed: ${failures[*]}" >&2; exit 1; }
