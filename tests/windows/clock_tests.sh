#!/usr/bin/env bash
# The clock tests, cross-built as a Windows program, run under Wine: the
# core's rules checked on the Windows C runtime.
# Usage: clock_tests.sh CLOCK_TESTS_EXE
. "$(dirname "$0")/winelib.sh"

[ -f "$1" ] || fail "no clock tests at $1"
wine_begin clock-tests
e2e_step "every clock test passes as a Windows program"
status=0
wine "$1" --gtest_brief=1 >"$E2E_DIR/gtest.log" 2>&1 || status=$?
tail -n 5 "$E2E_DIR/gtest.log" | sed 's/^/   /'
summary=$(grep -a 'tests\? from .* test suites\? ran' "$E2E_DIR/gtest.log" || true)
[ -n "$summary" ] || fail "no GoogleTest summary: $(tail -n 20 "$E2E_DIR/gtest.log")"
[ "$status" -eq 0 ] || fail "the clock tests ended with exit code $status: $(grep -a 'FAILED' "$E2E_DIR/gtest.log")"
e2e_pass "clock tests under Wine"
