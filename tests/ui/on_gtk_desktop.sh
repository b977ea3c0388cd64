#!/usr/bin/env bash
# Runs a window test on xcb under an Xvfb of its own, on a GTK desktop (Qt's
# GTK theme) whose caret blinks every 1234 ms, a value that neither Qt nor the
# program holds: a flash time given back as the desktop's must be that one.
# Usage: on_gtk_desktop.sh TEST [TEST ARGUMENT...]
# shellcheck source=tests/e2e/lib.sh
. "$(dirname "$0")/../e2e/lib.sh"

readonly BLINK_MS=1234

e2e_begin "gtk-$(basename "$1")"
e2e_step "a GTK desktop whose caret blinks every $BLINK_MS ms"
mkdir -p "$E2E_DIR/config/gtk-3.0"
printf '[Settings]\ngtk-cursor-blink-time=%d\n' "$BLINK_MS" >"$E2E_DIR/config/gtk-3.0/settings.ini"

e2e_step "$(basename "$1")${2:+ ${*:2}} on it"
# The session bus address as in the end-to-end runs, for the same reason.
# GTK's own accessibility bridge, which no Qt window uses, stays out: its
# start leaks two strings, which fails the LeakSanitizer build.
status=0
QT_QPA_PLATFORM=xcb QT_QPA_PLATFORMTHEME=gtk3 XDG_CONFIG_HOME="$E2E_DIR/config" NO_AT_BRIDGE=1 \
    XDG_RUNTIME_DIR="$E2E_DIR/runtime" DBUS_SESSION_BUS_ADDRESS="unix:path=$E2E_DIR/runtime/bus" \
    "$@" >"$E2E_DIR/test.log" 2>&1 || status=$?
cat "$E2E_DIR/test.log"
[ "$status" -eq 0 ] || fail "the test failed"
# Without Qt's GTK theme Qt falls back to its own 1000 ms, and the run proves less.
grep -q "the desktop's flash time: $BLINK_MS ms" "$E2E_DIR/test.log" ||
    fail "Qt did not take the GTK desktop's blink time; install the Debian package qt6-gtk-platformtheme"
e2e_pass "$(basename "$1") on a GTK desktop"
