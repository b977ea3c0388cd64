#!/usr/bin/env bash
# The fixed border, as window managers that go by _MOTIF_WM_HINTS see it: the
# main window offers moving, minimising, maximising and closing but no
# resizing, and a message box only moving and closing. Read from outside with
# xprop, without a window manager, so that nothing but the program sets them.
# Usage: motif_hints.sh PROGRAM
. "$(dirname "$0")/lib.sh"

# The masks of the hints: functions, then decorations.
readonly FUNC_RESIZE=0x2 FUNC_MOVE=0x4 FUNC_MINIMISE=0x8 FUNC_MAXIMISE=0x10 FUNC_CLOSE=0x20
readonly DECOR_HANDLES=0x4 DECOR_MAXIMISE=0x40

# check_hints WINDOW WHAT WANTED_FUNCTIONS UNWANTED_FUNCTIONS UNWANTED_DECORATIONS
check_hints() {
    local line flags functions decorations
    line=$(xprop -id "$1" _MOTIF_WM_HINTS) || fail "xprop could not read $2"
    read -r flags functions decorations _ < <(sed -n 's/.*= //p' <<<"$line" | tr -d ',')
    [ -n "$decorations" ] || fail "$2 has no _MOTIF_WM_HINTS: $line"
    echo "   $2: $line"
    ((flags & 0x1)) || fail "$2 does not list its functions: $line"
    ((flags & 0x2)) || fail "$2 does not list its decorations: $line"
    ((!(functions & 0x1))) || fail "$2 offers all functions but some: $line"
    (((functions & $3) == $3)) || fail "$2 lacks one of the functions $3: $line"
    ((!(functions & $4))) || fail "$2 offers one of the functions $4: $line"
    ((!(decorations & $5))) || fail "$2 asks for one of the decorations $5: $line"
}

e2e_begin motif-hints
e2e_need xprop:x11-utils

e2e_step "the main window offers no resizing"
e2e_start "$1"
check_hints "$E2E_WIN" "the main window" $((FUNC_MOVE | FUNC_MINIMISE | FUNC_MAXIMISE | FUNC_CLOSE)) \
    $FUNC_RESIZE $DECOR_HANDLES

e2e_step "a message box offers neither resizing nor maximising"
e2e_focus "$E2E_WIN"
e2e_type 75
e2e_keys Tab
e2e_wait_window '^Fehler$'
box=$E2E_FOUND
check_hints "$box" "the box" $((FUNC_MOVE | FUNC_CLOSE)) $((FUNC_RESIZE | FUNC_MAXIMISE)) \
    $((DECOR_HANDLES | DECOR_MAXIMISE))
e2e_focus "$box"
e2e_keys Return
e2e_wait_no_window '^Fehler$'

e2e_quit_alt_s
e2e_pass "motif hints"
