#!/usr/bin/env bash
# Builds the Windows program (scripts/build-windows.sh) and tries it under
# Wine in Xvfb: the clock tests as a Windows program, the files' own checks,
# the program driven from outside, its show states, the installer.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/build-windows.sh
out=$PWD/build/windows

# One Wine prefix booted here; each test works in a copy of its own.
template_dir=$(mktemp -d "${TMPDIR:-/tmp}/quindelo-wine.XXXXXX")
trap 'rm -rf "$template_dir"' EXIT
export QUINDELO_WINE_TEMPLATE=$template_dir/prefix
/usr/bin/python3 tests/windows/wine_template.py "$QUINDELO_WINE_TEMPLATE"

passed=0 failed=0 failures=()
run() {
    local name=$1
    shift
    echo "---- windows_$name"
    if /usr/bin/python3 "tests/windows/${name}_test.py" "$@"; then
        passed=$((passed + 1))
    else
        failed=$((failed + 1))
        failures+=("$name")
    fi
}
run files "$out"
run clock_tests "$out/clock-tests/tests/clock/clock_tests.exe"
run program "$out/quindelo.exe"
run show_states "$out/quindelo.exe"
run installer "$out/quindelo-2.0-setup.exe"

echo "Windows tests: $passed passed, $failed failed"
[ "$failed" -eq 0 ] || {
    echo "failed: ${failures[*]}" >&2
    exit 1
}
