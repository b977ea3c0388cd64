#!/usr/bin/env bash
# The program as a screen reader meets it: on an X server, a session bus and
# an accessibility bus of this test's own, asked by a real AT-SPI client
# (pyatspi) through atspi_client.py.
# Usage: atspi.sh PROGRAM
. "$(dirname "$0")/../e2e/lib.sh"

e2e_need dbus-daemon:dbus-daemon /usr/bin/python3:python3 /usr/libexec/at-spi-bus-launcher:at-spi2-core
/usr/bin/python3 -c 'import pyatspi' 2>/dev/null ||
    fail "no pyatspi for /usr/bin/python3; install the Debian package python3-pyatspi"

e2e_begin atspi

e2e_step "a session bus and an accessibility bus of this test's own"
# At the address e2e_start gives the program.
buses_start "$E2E_DIR"

e2e_step "the program, its accessibility always on"
export QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1
e2e_start "$1"
e2e_focus "$E2E_WIN"

e2e_step "the cases, each under its own time limit"
/usr/bin/python3 "$(dirname "$0")/atspi_client.py" "$E2E_APP_PID" ||
    fail "a screen reader meets the faults above"
e2e_check_running "after the screen reader's questions"
e2e_pass "a screen reader gets answers, and the right ones"
