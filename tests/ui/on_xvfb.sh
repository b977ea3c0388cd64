#!/usr/bin/env bash
# Runs a window test on the xcb platform under an Xvfb of its own, for what
# the offscreen platform does not have: X11's primary selection.
# Usage: on_xvfb.sh TEST [TEST ARGUMENT...]
. "$(dirname "$0")/../e2e/lib.sh"

e2e_begin "xcb-$(basename "$1")"
e2e_step "$(basename "$1") ${*:2} on xcb"
# The session bus address as in the end-to-end runs, for the same reason.
QT_QPA_PLATFORM=xcb XDG_RUNTIME_DIR="$E2E_DIR/runtime" \
    DBUS_SESSION_BUS_ADDRESS="unix:path=$E2E_DIR/runtime/bus" "$@" || fail "the test failed"
e2e_pass "$(basename "$1") on xcb"
