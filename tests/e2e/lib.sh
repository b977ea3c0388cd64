# Shared helpers for the end-to-end scripts: an Xvfb of their own, the real
# program on it, keys and mouse clicks through xdotool (XTEST, as from a real
# keyboard and mouse), and readings taken from outside: screen pixels, the
# windows that exist, the exit code.
#
# Source it, then call e2e_begin NAME. Every helper that checks something
# ends the script with "FAIL [step]: ..." and a non-zero exit code. The
# screenshots stay in a scratch folder after a failure, or always with
# E2E_KEEP=1.
# shellcheck shell=bash

set -euo pipefail

# shellcheck source=servers.sh
. "$(dirname "${BASH_SOURCE[0]}")/servers.sh"

# Geometry of the main window, in pixels of its client area.
readonly E2E_WIN_W=348 E2E_WIN_H=395
readonly E2E_TITLE='Quindelo (V2.0)'
readonly E2E_TITLE_RE='^Quindelo \(V2\.0\)$'
# Top-left corners of the two group boxes in the window.
readonly E2E_PANEL_PROG_X=8 E2E_PANEL_PROG_Y=80
readonly E2E_PANEL_AKT_X=192 E2E_PANEL_AKT_Y=80
# LED cells (20 x 20) inside a group box: columns by weight, rows by unit.
readonly E2E_LED_WEIGHTS=(32 16 8 4 2 1)
readonly E2E_LED_LEFTS=(11 32 53 74 95 116)
declare -rA E2E_LED_TOPS=([Std]=154 [Min]=175 [Sek]=196)
# Digit fields (20 x 23) inside a group box.
declare -rA E2E_FIELD_LEFTS=([Std]=11 [Min]=39 [Sek]=67)
readonly E2E_FIELD_TOP=54 E2E_FIELD_W=20 E2E_FIELD_H=23
# shellcheck disable=SC2034 # the outline colour is for the scripts
readonly E2E_LIT=FF00FF E2E_DARK=000000 E2E_OUTLINE=FFFFFF

E2E_STEP=setup
E2E_DIR=
E2E_APP_PID=
E2E_HELPER_PIDS= # further processes of a script's own, ended with the rest
E2E_PASSED=
E2E_ROWS_SHOTS=0

e2e_step() {
    E2E_STEP=$1
    echo "== $1"
}

fail() {
    echo "FAIL [$E2E_STEP]: $*" >&2
    if [ -n "$E2E_DIR" ] && [ -s "$E2E_DIR/app.log" ]; then
        echo "program output:" >&2
        sed 's/^/  /' "$E2E_DIR/app.log" >&2
    fi
    exit 1
}

# e2e_need COMMAND:PACKAGE ...: fails naming the Debian packages to install.
e2e_need() {
    local item missing=()
    for item in "$@"; do
        command -v "${item%%:*}" >/dev/null || missing+=("${item#*:}")
    done
    [ ${#missing[@]} -eq 0 ] || fail "missing tools; install the Debian packages: ${missing[*]}"
}

_e2e_cleanup() {
    local status=$?
    # shellcheck disable=SC2086 # lists of pids, some empty
    process_stop $E2E_APP_PID $E2E_HELPER_PIDS $BUS_PIDS $WM_PID $XVFB_PID
    if [ -n "$E2E_DIR" ]; then
        if [ -n "$E2E_PASSED" ] && [ -z "${E2E_KEEP:-}" ]; then
            rm -rf "$E2E_DIR"
        else
            echo "screenshots and logs kept in $E2E_DIR" >&2
        fi
    fi
    exit "$status"
}

# e2e_begin NAME: a scratch folder and an Xvfb on a free display, answering.
e2e_begin() {
    e2e_need Xvfb:xvfb xdotool:xdotool import:imagemagick convert:imagemagick \
        compare:imagemagick xdpyinfo:x11-utils xwininfo:x11-utils xprop:x11-utils
    E2E_DIR=$(mktemp -d "${TMPDIR:-/tmp}/quindelo-e2e-$1.XXXXXX")
    trap _e2e_cleanup EXIT
    unset WAYLAND_DISPLAY
    xvfb_start "$E2E_DIR"
    read -r E2E_SCREEN_W E2E_SCREEN_H < <(xdpyinfo | awk '/dimensions:/ { sub("x", " ", $2); print $2 }')
    mkdir -m 700 "$E2E_DIR/runtime"
}

# e2e_start_wm: runs openbox on the display and waits until it has taken
# charge of the screen.
e2e_start_wm() {
    e2e_need openbox:openbox wmctrl:wmctrl xprop:x11-utils
    openbox_start "$E2E_DIR"
}

# e2e_start [-t SECONDS] [-o FILE] COMMAND [ARG...]: starts the program (or
# a command that runs it) and waits up to SECONDS (20) for its visible main
# window; sets E2E_WIN (the window id). The output goes to app.log, or to FILE.
e2e_start() {
    local wait=20 output=$E2E_DIR/app.log
    while [ $# -gt 0 ]; do
        case $1 in
            -t) wait=$2 ;;
            -o) output=$2 ;;
            *) break ;;
        esac
        shift 2
    done
    command -v "$1" >/dev/null || fail "no program at $1"
    : >"$E2E_DIR/app.log"
    # A session bus address, as every desktop has; without one libdbus tries
    # dbus-launch, and LeakSanitizer reports a leak inside libdbus.
    QT_QPA_PLATFORM=xcb XDG_RUNTIME_DIR="$E2E_DIR/runtime" \
        DBUS_SESSION_BUS_ADDRESS="unix:path=$E2E_DIR/runtime/bus" "$@" >"$output" 2>&1 &
    E2E_APP_PID=$!
    E2E_WIN=$(timeout "$wait" xdotool search --sync --onlyvisible --name "$E2E_TITLE_RE" | head -n 1) ||
        true
    if [ -z "$E2E_WIN" ]; then
        kill -0 "$E2E_APP_PID" 2>/dev/null || E2E_APP_PID=
        fail "no visible window titled \"$E2E_TITLE\" within $wait s"
    fi
    e2e_geometry "$E2E_WIN"
}

# e2e_geometry WINDOW: sets E2E_GEO_X, E2E_GEO_Y (absolute), E2E_GEO_W, E2E_GEO_H.
e2e_geometry() {
    local info
    info=$(xwininfo -id "$1" 2>/dev/null) || fail "window $1 is gone"
    E2E_GEO_X=$(awk '/Absolute upper-left X:/ { print $4 }' <<<"$info")
    E2E_GEO_Y=$(awk '/Absolute upper-left Y:/ { print $4 }' <<<"$info")
    E2E_GEO_W=$(awk '/Width:/ { print $2 }' <<<"$info")
    E2E_GEO_H=$(awk '/Height:/ { print $2 }' <<<"$info")
}

# e2e_outer_geometry WINDOW: sets E2E_OUTER_X, E2E_OUTER_Y, E2E_OUTER_W,
# E2E_OUTER_H, the outer rectangle: the client with the frame a window manager
# reports around it (_NET_FRAME_EXTENTS), or the client alone without one;
# and E2E_FRAME_TOP, the frame's height above the client (its title bar).
e2e_outer_geometry() {
    e2e_geometry "$1"
    local extents left=0 right=0 top=0 bottom=0
    extents=$(xprop -id "$1" _NET_FRAME_EXTENTS 2>/dev/null) || fail "window $1 is gone"
    if [[ $extents == *=* ]]; then
        read -r left right top bottom < <(sed 's/.*= //; s/,/ /g' <<<"$extents")
    fi
    E2E_OUTER_X=$((E2E_GEO_X - left)) E2E_OUTER_Y=$((E2E_GEO_Y - top))
    E2E_OUTER_W=$((E2E_GEO_W + left + right)) E2E_OUTER_H=$((E2E_GEO_H + top + bottom))
    E2E_FRAME_TOP=$top
}

# e2e_check_centred WINDOW WHAT: the window's outer rectangle is centred on
# the screen, at the latest 2 s from now (a window manager frames a window
# after it is mapped). One pixel of slack covers rounding the odd remainder
# either way.
e2e_check_centred() {
    local deadline=$((SECONDS + 2)) want_x want_y dx dy
    while :; do
        e2e_outer_geometry "$1"
        want_x=$(((E2E_SCREEN_W - E2E_OUTER_W) / 2)) want_y=$(((E2E_SCREEN_H - E2E_OUTER_H) / 2))
        dx=$((E2E_OUTER_X - want_x)) dy=$((E2E_OUTER_Y - want_y))
        [ "${dx#-}" -le 1 ] && [ "${dy#-}" -le 1 ] && return 0
        [ $SECONDS -lt $deadline ] || break
        sleep 0.1
    done
    fail "$2 (outer ${E2E_OUTER_W}x${E2E_OUTER_H}) is at $E2E_OUTER_X,$E2E_OUTER_Y; centred on" \
        "the ${E2E_SCREEN_W}x${E2E_SCREEN_H} screen it would be at $want_x,$want_y"
}

# e2e_focus WINDOW: gives it the keyboard focus, as a click into it would.
e2e_focus() {
    window_focus "$1"
}

# e2e_wait_focus WINDOW WHAT [SECONDS]: waits until X's keyboard focus is on
# the window; fails naming where it is instead.
e2e_wait_focus() {
    local deadline=$((SECONDS + ${3:-5})) focus
    while :; do
        focus=$(xdotool getwindowfocus -f 2>/dev/null) || focus=none
        [ "$focus" = "$1" ] && return 0
        [ $SECONDS -lt $deadline ] || break
        sleep 0.1
    done
    local root
    root=$(xwininfo -root | awk '/Window id:/ { print $4 }')
    [ "$(printf '%d' "$root")" = "$focus" ] && focus="the root window ($focus)"
    fail "the keyboard focus is not on $2 (window $1) after ${3:-5} s but on $focus"
}

# e2e_keys KEY...: key presses sent to the focused window, as a keyboard would.
e2e_keys() {
    xdotool key --delay 50 "$@" || fail "xdotool key $* failed"
}

e2e_type() {
    xdotool type --delay 50 "$1" || fail "xdotool type $1 failed"
}

# e2e_grab NAME: the main window's area of the screen as E2E_DIR/NAME.png,
# also in E2E_SHOT. Coordinates in it are those of the window's client area.
e2e_grab() {
    e2e_geometry "$E2E_WIN"
    E2E_SHOT="$E2E_DIR/$1.png"
    import -silent -window root -crop "${E2E_GEO_W}x${E2E_GEO_H}+${E2E_GEO_X}+${E2E_GEO_Y}" +repage \
        "png24:$E2E_SHOT" || fail "could not take a screenshot"
}

# e2e_pixels FILE X Y [X Y ...]: sets E2E_PIXELS to the colours (RRGGBB).
e2e_pixels() {
    local file=$1 format=
    shift
    while [ $# -gt 0 ]; do
        format+="%[hex:p{$1,$2}] "
        shift 2
    done
    read -r -a E2E_PIXELS < <(convert "$file" -alpha off -format "$format\n" info:) ||
        fail "could not read pixels of $file"
}

# e2e_led_origin PANEL UNIT INDEX: sets E2E_LED_X, E2E_LED_Y, the LED cell's
# top-left corner in the window; INDEX 0..5 counts from weight 32.
e2e_led_origin() {
    local gx gy
    case $1 in
        Prog) gx=$E2E_PANEL_PROG_X gy=$E2E_PANEL_PROG_Y ;;
        Akt) gx=$E2E_PANEL_AKT_X gy=$E2E_PANEL_AKT_Y ;;
        *) fail "no panel $1" ;;
    esac
    E2E_LED_X=$((gx + E2E_LED_LEFTS[$3]))
    E2E_LED_Y=$((gy + E2E_LED_TOPS[$2]))
}

# e2e_read_row FILE PANEL UNIT: sets E2E_ROW to the value the LED row shows,
# read from the centre of each cell. A centre that is neither the lit nor the
# dark fill means the LEDs are not where they belong.
e2e_read_row() {
    local i coords=()
    for i in 0 1 2 3 4 5; do
        e2e_led_origin "$2" "$3" "$i"
        coords+=($((E2E_LED_X + 10)) $((E2E_LED_Y + 10)))
    done
    e2e_pixels "$1" "${coords[@]}"
    E2E_ROW=0
    for i in 0 1 2 3 4 5; do
        case ${E2E_PIXELS[$i]} in
            "$E2E_LIT") E2E_ROW=$((E2E_ROW + E2E_LED_WEIGHTS[i])) ;;
            "$E2E_DARK") ;;
            *) fail "LED $3 ${E2E_LED_WEIGHTS[$i]} of panel $2 has the fill #${E2E_PIXELS[$i]}," \
                "neither lit #$E2E_LIT nor dark #$E2E_DARK (screenshot $1)" ;;
        esac
    done
}

# e2e_read_rows FILE PANEL: sets E2E_STD, E2E_MIN, E2E_SEK.
e2e_read_rows() {
    e2e_read_row "$1" "$2" Std
    E2E_STD=$E2E_ROW
    e2e_read_row "$1" "$2" Min
    E2E_MIN=$E2E_ROW
    e2e_read_row "$1" "$2" Sek
    E2E_SEK=$E2E_ROW
}

# e2e_wait_rows PANEL STD MIN SEK [SECONDS]: screenshots until the panel's
# rows show these values ("-" for any); fails with the last reading.
e2e_wait_rows() {
    local panel=$1 std=$2 min=$3 sek=$4 limit=${5:-5}
    local deadline=$((SECONDS + limit))
    while :; do
        e2e_grab "rows-$((++E2E_ROWS_SHOTS))"
        e2e_read_rows "$E2E_SHOT" "$panel"
        if [[ $std == - || $std == "$E2E_STD" ]] && [[ $min == - || $min == "$E2E_MIN" ]] &&
            [[ $sek == - || $sek == "$E2E_SEK" ]]; then
            return 0
        fi
        [ $SECONDS -lt $deadline ] || break
        sleep 0.2
    done
    fail "panel $panel shows $E2E_STD:$E2E_MIN:$E2E_SEK in its LEDs after ${limit} s, wanted" \
        "$std:$min:$sek (screenshot $E2E_SHOT)"
}

# e2e_check_clock_rows: the system-time LEDs show the local time. The ticks
# land just after each second boundary, but a busy machine may hold a tick or
# its repaint back; any second from just over one second before the
# screenshot to the reading after it counts.
e2e_check_clock_rows() {
    local before after n accepted=()
    before=$(date +%s.%N)
    e2e_grab "$1"
    after=$(date +%s.%N)
    e2e_read_rows "$E2E_SHOT" Akt
    local shown
    shown=$(printf '%02d:%02d:%02d' "$E2E_STD" "$E2E_MIN" "$E2E_SEK")
    for ((n = ${before%.*} - 2; n <= ${after%.*}; n++)); do
        # A second counts if a tick within 1.2 s before the screenshot saw it.
        if (($(awk -v n="$n" -v b="$before" 'BEGIN { print (n + 1 > b - 1.2) }'))); then
            accepted+=("$(date -d "@$n" +%H:%M:%S)")
        fi
    done
    local t
    for t in "${accepted[@]}"; do
        if [ "$t" = "$shown" ]; then
            echo "   system-time LEDs show $shown (TZ=${TZ:-unset})"
            return 0
        fi
    done
    fail "the system-time LEDs show $shown; the local time (TZ=${TZ:-unset}) was one of" \
        "${accepted[*]} (screenshot $E2E_SHOT)"
}

# e2e_wait_window TITLE_RE [SECONDS]: waits for a visible window; sets E2E_FOUND.
e2e_wait_window() {
    E2E_FOUND=$(timeout "${2:-10}" xdotool search --sync --onlyvisible --name "$1" | head -n 1) || true
    [ -n "$E2E_FOUND" ] || fail "no visible window matching /$1/ within ${2:-10} s"
}

# e2e_wait_no_window TITLE_RE [SECONDS]: waits until no visible window matches.
e2e_wait_no_window() {
    local deadline=$((SECONDS + ${2:-5}))
    while xdotool search --onlyvisible --name "$1" >/dev/null 2>&1; do
        [ $SECONDS -lt $deadline ] || fail "a window matching /$1/ is still visible after ${2:-5} s"
        sleep 0.1
    done
}

# e2e_check_no_window TITLE_RE WHY: no visible window matches now.
e2e_check_no_window() {
    local found
    if found=$(xdotool search --onlyvisible --name "$1" 2>/dev/null); then
        fail "$2: a window matching /$1/ appeared ($found)"
    fi
}

# e2e_click_led PANEL UNIT WEIGHT [REPEAT]: a real left click (or a fast
# double-click with REPEAT 2) in the middle of the LED.
e2e_click_led() {
    local i
    for i in 0 1 2 3 4 5; do
        [ "${E2E_LED_WEIGHTS[$i]}" = "$3" ] && break
    done
    e2e_led_origin "$1" "$2" "$i"
    e2e_geometry "$E2E_WIN"
    xdotool mousemove --sync $((E2E_GEO_X + E2E_LED_X + 10)) $((E2E_GEO_Y + E2E_LED_Y + 10)) \
        click --repeat "${4:-1}" --delay 60 1 || fail "xdotool click failed"
}

# e2e_crop_field FILE PANEL UNIT OUT: the digit field's pixels as OUT.
e2e_crop_field() {
    local gx=$E2E_PANEL_PROG_X gy=$E2E_PANEL_PROG_Y
    [ "$2" = Akt ] && gx=$E2E_PANEL_AKT_X gy=$E2E_PANEL_AKT_Y
    convert "$1" -crop "${E2E_FIELD_W}x${E2E_FIELD_H}+$((gx + E2E_FIELD_LEFTS[$3]))+$((gy + E2E_FIELD_TOP))" \
        +repage "png24:$4" || fail "could not crop $1"
}

# e2e_same_image A B: true when the two images have no differing pixel.
e2e_same_image() {
    local differing
    differing=$(compare -metric AE "$1" "$2" null: 2>&1) || true
    [ "$differing" = 0 ]
}

# The layout's measures, taken from a screenshot of the running program:
# E2E_FIGURES holds one line per caption and digit field, E2E_CUTS those
# that do not fit: a font wider than the one the window is laid out for runs
# into the frame or the bevel.
E2E_FIGURES=()
E2E_CUTS=()

# e2e_measure_caption GROUP_X GROUP_Y WIDTH NAME: on the group frame's top line,
# how many pixels of frame show right of the caption. Fewer than 4, and the
# caption reaches the frame's corner.
e2e_measure_caption() {
    local gx=$1 gy=$2 width=$3 frame y top= run
    e2e_pixels "$E2E_SHOT" "$gx" $((gy + 120))
    frame=${E2E_PIXELS[0]}
    for ((y = gy; y < gy + 20; y++)); do
        e2e_pixels "$E2E_SHOT" "$gx" "$y"
        if [ "${E2E_PIXELS[0]}" = "$frame" ]; then
            top=$y
            break
        fi
    done
    [ -n "$top" ] || fail "no frame line found at the top of the group \"$4\" (screenshot $E2E_SHOT)"
    run=$(convert "$E2E_SHOT" -crop "$((width - 1))x1+$gx+$top" +repage -depth 8 txt:- |
        awk -v frame="#$frame" 'NR > 1 { colour[n++] = $3 }
            END { k = 0; for (i = n - 1; i >= 0 && colour[i] == frame; i--) k++; print k }')
    E2E_FIGURES+=("caption \"$4\": $run px of frame right of it")
    [ "$run" -ge 4 ] || E2E_CUTS+=("caption \"$4\"")
}

# e2e_measure_field PANEL UNIT: the columns the digits' ink spans inside the
# field (2 to 17, within a bevel of two columns each side). The digits are cut
# when the bevel differs in some row from a row above the text, or the last
# column inside it holds ink.
e2e_measure_field() {
    local crop=$E2E_DIR/field-$1-$2.png report
    e2e_crop_field "$E2E_SHOT" "$1" "$2" "$crop"
    report=$(convert "$crop" -depth 8 txt:- | awk -F'[,: ]+' '
        NR > 1 { c = $0; sub(/.*#/, "", c); sub(/ .*/, "", c); colour[$1 "," $2] = c }
        END {
            split("0 1 18 19", bevel, " ")
            left = 99; right = -1; overdrawn = 0; cut = ""
            for (y = 2; y < 21; y++) {
                for (i = 1; i <= 4; i++)
                    if (colour[bevel[i] "," y] != colour[bevel[i] ",3"]) overdrawn++
                for (x = 2; x <= 17; x++)
                    if (colour[x "," y] != colour["10,3"]) { if (x < left) left = x; if (x > right) right = x }
            }
            if (overdrawn) cut = cut ", bevel overdrawn in " overdrawn " pixels"
            if (right == 17) cut = cut ", ink in the last column"
            print (right < 0 ? "no ink" : "ink in columns " left " to " right) ";" cut
        }')
    E2E_FIGURES+=("digits of $2 in panel $1: ${report%%;*}${report#*;}")
    [ -z "${report#*;}" ] || E2E_CUTS+=("digits of $2 in panel $1")
}

# e2e_measure_texts: measures the screenshot E2E_SHOT and prints the figures.
e2e_measure_texts() {
    local panel unit
    E2E_FIGURES=()
    E2E_CUTS=()
    e2e_measure_caption "$E2E_PANEL_PROG_X" "$E2E_PANEL_PROG_Y" 147 "Frei Programmierbar"
    e2e_measure_caption "$E2E_PANEL_AKT_X" "$E2E_PANEL_AKT_Y" 147 "Aktuelle Systemzeit"
    for panel in Prog Akt; do
        for unit in Std Min Sek; do
            e2e_measure_field "$panel" "$unit"
        done
    done
    printf '  %s\n' "${E2E_FIGURES[@]}"
}

# e2e_measure_layout NAME: screenshot NAME of the running program, measured.
e2e_measure_layout() {
    e2e_grab "$1"
    e2e_measure_texts
}

# e2e_check_texts_fit: in the screenshot E2E_SHOT, both group captions and
# all six digit fields show their text whole.
e2e_check_texts_fit() {
    e2e_measure_texts
    [ ${#E2E_CUTS[@]} -eq 0 ] || fail "these do not fit: ${E2E_CUTS[*]} (screenshot $E2E_SHOT)"
    echo "   both captions and all six digit fields fit"
}

# e2e_check_minutes_show_08: after 08 was typed into the hours field (its
# minutes field cropped to min-00.png while it showed 00) and the minutes LED
# of weight 8 clicked, the minutes field shows the same picture as the hours
# field. A click into the seconds field first takes the text cursor out of
# the hours field, so that both are plain "08".
e2e_check_minutes_show_08() {
    local deadline=$((SECONDS + 5))
    xdotool mousemove --sync $((E2E_GEO_X + E2E_PANEL_PROG_X + E2E_FIELD_LEFTS[Sek] + 10)) \
        $((E2E_GEO_Y + E2E_PANEL_PROG_Y + E2E_FIELD_TOP + 11)) click 1 || fail "xdotool click failed"
    while :; do
        e2e_grab fields
        e2e_crop_field "$E2E_SHOT" Prog Std "$E2E_DIR/std-08.png"
        e2e_crop_field "$E2E_SHOT" Prog Min "$E2E_DIR/min-after.png"
        e2e_same_image "$E2E_DIR/std-08.png" "$E2E_DIR/min-after.png" && break
        [ $SECONDS -lt $deadline ] ||
            fail "the minutes field does not show what the hours field with 08 shows" \
                "(crops std-08.png, min-after.png in $E2E_DIR)"
        sleep 0.2
    done
    ! e2e_same_image "$E2E_DIR/min-00.png" "$E2E_DIR/min-after.png" ||
        fail "the minutes field looks as it did with 00 (crops min-00.png, min-after.png in $E2E_DIR)"
}

e2e_check_running() {
    kill -0 "$E2E_APP_PID" 2>/dev/null || fail "the program has ended: $1"
    xdotool search --onlyvisible --name "$E2E_TITLE_RE" >/dev/null 2>&1 ||
        fail "the main window is no longer visible: $1"
}

# e2e_wait_exit SECONDS: waits for the program to end; sets E2E_STATUS.
e2e_wait_exit() {
    process_wait_exit "$E2E_APP_PID" "$1"
    E2E_STATUS=$EXIT_STATUS
    E2E_APP_PID=
}

# e2e_quit_alt_s [SECONDS]: Alt+S on the main window ends the program with
# exit code 0 within SECONDS (5).
e2e_quit_alt_s() {
    quit_alt_s "$E2E_WIN" "$E2E_APP_PID" "${1:-5}" "$E2E_DIR/xdotool.log"
    E2E_APP_PID=
    [ "$EXIT_STATUS" -eq 0 ] || fail "the program ended with exit code $EXIT_STATUS after Alt+S"
}

e2e_pass() {
    E2E_PASSED=1
    echo "PASS: $1"
}
