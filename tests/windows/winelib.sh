# Helpers for trying the Windows program under Wine, on top of the end-to-end
# library: an Xvfb of the script's own, a private Wine prefix with Wine's
# virtual desktop (so that windows get Windows' own title bar, system menu and
# buttons), Wine's fonts and an Arial, and no debugger that would wait for ever
# after a crash.
#
# Source it, then call wine_begin NAME. The prefix is copied from a template
# that wine_template makes once (scripts/test-windows.sh makes it beforehand,
# so that the scripts need not each boot Wine from nothing). The prefix is
# Windows 10, the oldest Windows the program is made for; with
# QUINDELO_WINE_WINDOWS=11 it is Windows 11. QUINDELO_WINE_PROBE names the
# tests' probe, windowsprobe.exe (by default the one scripts/build-windows.sh
# leaves).
# shellcheck shell=bash

. "$(dirname "${BASH_SOURCE[0]}")/../e2e/lib.sh"

export WINEDEBUG=-all
# No Mono or Gecko installer, no debugger box; and no menu entries or file
# associations written into the host's desktop by the installer's shortcuts.
export WINEDLLOVERRIDES="mscoree,mshtml=;winedbg.exe=d;winemenubuilder.exe=d"
export WINEARCH=win64

# The virtual desktop's size; the Xvfb screen is 1280x1024.
readonly WINE_DESKTOP_W=1280 WINE_DESKTOP_H=1000
WINE_SERVER_STARTED=
WINE_PROBE=${QUINDELO_WINE_PROBE:-$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." &&
    pwd)/build/windows/clock-tests/tests/windows/probe/windowsprobe.exe}

# wine_template DIR: makes a Wine prefix in DIR (if there is none yet).
wine_template() {
    local dir=$1
    [ -f "$dir/quindelo-template" ] && return 0
    e2e_need wine:wine wineboot:wine wineserver:wine
    rm -rf "$dir"
    mkdir -p "$dir"
    WINEPREFIX="$dir" wineboot -i >"$dir.log" 2>&1 || fail "wineboot failed: $(cat "$dir.log")"
    # Debian's Wine does not find its own fonts (Tahoma's stand-in, the
    # system and symbol fonts) unless they are in the prefix.
    cp /usr/share/wine/fonts/* "$dir/drive_c/windows/Fonts/"
    cat >"$dir/quindelo.reg" <<EOF
Windows Registry Editor Version 5.00

[HKEY_CURRENT_USER\\Software\\Wine\\Explorer]
"Desktop"="Default"

[HKEY_CURRENT_USER\\Software\\Wine\\Explorer\\Desktops]
"Default"="${WINE_DESKTOP_W}x${WINE_DESKTOP_H}"

[HKEY_CURRENT_USER\\Software\\Wine\\Fonts\\Replacements]
"Arial"="Liberation Sans"
EOF
    WINEPREFIX="$dir" wine regedit /S "$dir/quindelo.reg" >>"$dir.log" 2>&1 ||
        fail "regedit failed: $(cat "$dir.log")"
    # A fresh prefix is Windows 7, which the program is not made for.
    WINEPREFIX="$dir" wine winecfg /v win10 >>"$dir.log" 2>&1 || fail "winecfg failed: $(cat "$dir.log")"
    WINEPREFIX="$dir" wineserver -w
    touch "$dir/quindelo-template"
}

_wine_status() { return "$1"; }

# Ends every Wine process of the prefix, then the rest as the library does;
# the script's exit status goes through to it.
_wine_cleanup() {
    local status=$?
    if [ -n "$WINE_SERVER_STARTED" ]; then
        wineserver -k 2>/dev/null || true
    fi
    _wine_status "$status" && _e2e_cleanup || _e2e_cleanup
}

# wine_begin NAME: the Xvfb, and a prefix of the script's own in WINEPREFIX
# copied from $QUINDELO_WINE_TEMPLATE (made there if missing).
wine_begin() {
    e2e_begin "$1"
    trap _wine_cleanup EXIT
    local template=${QUINDELO_WINE_TEMPLATE:-$E2E_DIR/template}
    wine_template "$template"
    export WINEPREFIX=$E2E_DIR/prefix
    cp -a "$template" "$WINEPREFIX"
    WINE_SERVER_STARTED=1
    # One server for the whole script: a program started while the server of
    # the one before is still shutting down can hang without a word.
    wineserver -p || fail "wineserver did not start"
    wine_windows "${QUINDELO_WINE_WINDOWS:-10}"
}

# wine_windows 10|11: makes the prefix that Windows and checks that a program
# made for Windows 10 and 11 is told so. Wine 8's winecfg knows no Windows 11;
# Windows 11 is Windows 10 with build 22000.
wine_windows() {
    local key='HKLM\Software\Microsoft\Windows NT\CurrentVersion' version
    case $1 in
        10) ;;
        11)
            for value in CurrentBuild CurrentBuildNumber; do
                wine reg add "$key" /v "$value" /d 22000 /f >/dev/null 2>&1 ||
                    fail "could not set $value in the registry"
            done
            ;;
        *) fail "no such Windows for the tests: $1" ;;
    esac
    [ -f "$WINE_PROBE" ] || fail "no probe at $WINE_PROBE"
    version=$(wine "$WINE_PROBE" version 2>/dev/null | tr -d '\r')
    echo "   Windows $version (GetVersionEx)"
    case $1/$version in
        10/10.0.1[0-9][0-9][0-9][0-9] | 11/10.0.22000) ;;
        *) fail "GetVersionEx says $version, not Windows $1" ;;
    esac
}

# wine_find_window TITLE_RE [SECONDS]: waits for a visible X window of that
# title; sets WINE_WIN. In the virtual desktop every Windows top-level window
# is an X window of its own, the frame drawn by Wine inside it.
wine_find_window() {
    WINE_WIN=$(timeout "${2:-30}" xdotool search --sync --onlyvisible --name "$1" | head -n 1) || true
    [ -n "$WINE_WIN" ] || fail "no visible window matching /$1/ within ${2:-30} s"
}

# wine_start EXE [ARGS...]: starts it with wine (its exit code is wine's),
# waits for the main window, sets E2E_WIN and E2E_APP_PID.
wine_start() {
    : >"$E2E_DIR/app.log"
    wine "$@" >"$E2E_DIR/app.log" 2>&1 &
    E2E_APP_PID=$!
    wine_find_window "$E2E_TITLE_RE" 60
    E2E_WIN=$WINE_WIN
    e2e_geometry "$E2E_WIN"
}

# wine_outer_geometry WINDOW: sets WINE_OUTER_X, _Y, _W, _H: the window with
# its frame, as Wine places it in the desktop.
wine_outer_geometry() {
    _e2e_window_geometry "$1"
    WINE_OUTER_X=$E2E_GEO_X WINE_OUTER_Y=$E2E_GEO_Y WINE_OUTER_W=$E2E_GEO_W WINE_OUTER_H=$E2E_GEO_H
}

# The library reads the main window's client area; under Wine its X window is
# the whole Windows window, frame included. The frame's widths, taken when the
# window first shows at its own size, are the same when it is maximised
# (Windows then moves the side borders off the screen).
eval "$(declare -f e2e_geometry | sed '1s/^e2e_geometry/_e2e_window_geometry/')"
WINE_FRAME_SIDE= WINE_FRAME_TOP=
e2e_geometry() {
    _e2e_window_geometry "$1"
    [ "$1" = "$E2E_WIN" ] || return 0
    if [ -z "$WINE_FRAME_SIDE" ]; then
        WINE_FRAME_SIDE=$(((E2E_GEO_W - E2E_WIN_W) / 2))
        WINE_FRAME_TOP=$((E2E_GEO_H - E2E_WIN_H - WINE_FRAME_SIDE))
    fi
    E2E_GEO_X=$((E2E_GEO_X + WINE_FRAME_SIDE)) E2E_GEO_Y=$((E2E_GEO_Y + WINE_FRAME_TOP))
    E2E_GEO_W=$((E2E_GEO_W - 2 * WINE_FRAME_SIDE))
    E2E_GEO_H=$((E2E_GEO_H - WINE_FRAME_TOP - WINE_FRAME_SIDE))
}

# wine_activate [WINDOW]: a click on the window's title bar (the main window's
# by default) makes it Windows' active window, which gets the keys.
wine_activate() {
    wine_outer_geometry "${1:-$E2E_WIN}"
    xdotool mousemove --sync $((WINE_OUTER_X + 40)) $((WINE_OUTER_Y + WINE_FRAME_TOP / 2 + 1)) \
        click 1 || fail "xdotool click on the title bar failed"
    sleep 0.3
}

# wine_keys_to WINDOW KEY...: activates the window and sends it the keys.
wine_keys_to() {
    local window=$1
    shift
    wine_activate "$window"
    e2e_keys "$@"
}
