#!/usr/bin/env bash
# The installer under Wine: /S installs silently into Program Files with a
# Start-menu entry and an uninstall key holding what Windows' "Apps" list
# reads; while Quindelo runs, from any folder, the installer and the
# uninstaller refuse, change nothing and end with a non-zero exit code (with
# its pages, the installer asks for Quindelo to be closed); once it has ended
# they work; the entry starts the installed program; the registered silent
# uninstall removes every file, the entry and the key, with exit code 0.
# Usage: installer.sh SETUP_EXE
. "$(dirname "$0")/winelib.sh"

[ -f "$1" ] || fail "no installer at $1"
wine_begin installer
drive_c=$WINEPREFIX/drive_c
installed=$drive_c/Program\ Files/Quindelo
shortcut=$drive_c/ProgramData/Microsoft/Windows/Start\ Menu/Programs/Quindelo.lnk
key='HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\Quindelo'

# reg_value NAME: the value's data in the uninstall key, or nothing.
reg_value() {
    wine reg query "$key" /v "$1" 2>/dev/null | tr -d '\r' |
        awk -v name="$1" '$1 == name { $1 = ""; $2 = ""; sub(/^ +/, ""); print }'
}

e2e_step "/S installs without a window and ends with exit code 0"
status=0
timeout 120 wine "$1" /S >"$E2E_DIR/setup.log" 2>&1 || status=$?
[ "$status" -eq 0 ] || fail "the installer ended with exit code $status"
for file in quindelo.exe uninstall.exe LICENSE.txt README.md; do
    [ -f "$installed/$file" ] || fail "no $file in C:\\Program Files\\Quindelo"
done
cmp -s "$installed/quindelo.exe" "$(dirname "$1")/quindelo.exe" || fail "the installed quindelo.exe is not the one built"
[ -f "$shortcut" ] || fail "no Start-menu entry Quindelo.lnk"

e2e_step "the uninstall key holds what Windows lists"
dir='C:\Program Files\Quindelo'
declare -A want=(
    [DisplayName]=Quindelo
    [DisplayVersion]=2.0
    [Publisher]='Quindelo project'
    [DisplayIcon]="$dir\\quindelo.exe,0"
    [UninstallString]="\"$dir\\uninstall.exe\" _?=$dir"
    [QuietUninstallString]="\"$dir\\uninstall.exe\" /S _?=$dir"
    [NoModify]=0x1
    [NoRepair]=0x1
)
for name in "${!want[@]}"; do
    got=$(reg_value "$name")
    [ "$got" = "${want[$name]}" ] || fail "uninstall key: $name is \"$got\", not \"${want[$name]}\""
done
size=$(reg_value EstimatedSize)
size_kib=$(du -sk "$installed" | cut -f1)
# In KiB; du counts whole blocks, the installer the files' bytes.
[ -n "$size" ] && [ $((size)) -gt 0 ] && [ $((size)) -le "$size_kib" ] && [ $((size * 2)) -gt "$size_kib" ] ||
    fail "uninstall key: EstimatedSize is \"$size\" KiB for $size_kib KiB of files"

# run_quiet_uninstall: runs the uninstall key's QuietUninstallString as
# Windows runs it; sets STATUS to its exit code.
run_quiet_uninstall() {
    STATUS=0
    timeout 120 wine "$WINE_PROBE" run "$(reg_value QuietUninstallString)" \
        >>"$E2E_DIR/uninstall.log" 2>&1 || STATUS=$?
}

# installed_state: what the installation is: its files' sums, the entry, the key.
installed_state() {
    (cd "$installed" && find . -type f -exec md5sum {} + | sort)
    [ -f "$shortcut" ] && echo "Start-menu entry"
    wine reg query "$key" 2>/dev/null | tr -d '\r' | sort
}

# The installed program marked, so that any rewrite of it shows.
printf 'old program' >>"$installed/quindelo.exe"
before=$(installed_state)
mkdir -p "$drive_c/Anderer Ordner"
cp "$(dirname "$1")/quindelo.exe" "$drive_c/Anderer Ordner/quindelo.exe"
for where in 'C:\Anderer Ordner\quindelo.exe' "C:\Program Files\Quindelo\quindelo.exe"; do
    e2e_step "while $where runs, the silent installer and uninstaller refuse and change nothing"
    wine_start "$where"
    status=0
    timeout 120 wine "$1" /S >>"$E2E_DIR/setup.log" 2>&1 || status=$?
    [ "$status" -ne 0 ] || fail "the installer ended with exit code 0 while Quindelo ran"
    [ "$(installed_state)" = "$before" ] || fail "the installer changed the installation: $(diff <(echo "$before") <(installed_state))"
    e2e_check_running "after the installer"
    run_quiet_uninstall
    [ "$STATUS" -ne 0 ] || fail "the uninstaller ended with exit code 0 while Quindelo ran"
    [ "$(installed_state)" = "$before" ] || fail "the uninstaller changed the installation: $(diff <(echo "$before") <(installed_state))"
    e2e_check_running "after the uninstaller"
    echo "   exit codes: installer $status, uninstaller $STATUS"
    if [ "$where" = 'C:\Anderer Ordner\quindelo.exe' ]; then
        e2e_step "with its pages, the installer asks for Quindelo to be closed; Abbrechen ends it"
        wine "$1" >>"$E2E_DIR/setup.log" 2>&1 &
        setup_pid=$!
        E2E_HELPER_PIDS="$E2E_HELPER_PIDS $setup_pid"
        wine_find_window '^Installation von Quindelo' 60
        e2e_grab still-running-box
        # The box, not the installer's first page (which has the same title).
        wine_outer_geometry "$WINE_WIN"
        [ "$WINE_OUTER_W" -lt 450 ] && [ "$WINE_OUTER_H" -lt 200 ] ||
            fail "the installer shows a ${WINE_OUTER_W}x${WINE_OUTER_H} window, not the box (screenshot $E2E_SHOT)"
        wine_keys_to "$WINE_WIN" Escape
        process_wait_exit "$setup_pid" 30
        [ "$EXIT_STATUS" -ne 0 ] || fail "the installer ended with exit code 0 after Abbrechen"
        [ "$(installed_state)" = "$before" ] || fail "the installer changed the installation after Abbrechen"
    fi
    wine_activate
    xdotool key alt+s 2>>"$E2E_DIR/xdotool.log" || true
    e2e_wait_exit 10
done

e2e_step "once Quindelo has ended, the same command installs and ends with exit code 0"
status=0
timeout 120 wine "$1" /S >>"$E2E_DIR/setup.log" 2>&1 || status=$?
[ "$status" -eq 0 ] || fail "the installer ended with exit code $status"
cmp -s "$installed/quindelo.exe" "$(dirname "$1")/quindelo.exe" || fail "the installed quindelo.exe is still the old one"

e2e_step "the Start-menu entry starts the installed program"
wine_start start /wait 'C:\ProgramData\Microsoft\Windows\Start Menu\Programs\Quindelo.lnk'
sleep 1.2 # the first tick comes within a second of the window
e2e_check_clock_rows started
wine_activate
xdotool key alt+s 2>>"$E2E_DIR/xdotool.log" || true
e2e_wait_exit 10
[ "$E2E_STATUS" -eq 0 ] || fail "the installed program ended with exit code $E2E_STATUS after Alt+S"

e2e_step "the silent uninstaller ends with exit code 0 and removes every file, the entry and the key"
run_quiet_uninstall
[ "$STATUS" -eq 0 ] || fail "the uninstaller ended with exit code $STATUS"
[ ! -e "$installed/quindelo.exe" ] || fail "the uninstaller ended with exit code 0 and left quindelo.exe"
# A copy of it in the temporary folder removes the uninstaller itself once it
# has ended.
deadline=$((SECONDS + 60))
while [ -e "$installed" ] || [ -e "$shortcut" ] || wine reg query "$key" >/dev/null 2>&1; do
    [ $SECONDS -lt $deadline ] ||
        fail "60 s after the uninstaller: left behind: $(find "$installed" "$shortcut" 2>/dev/null | tr '\n' ' ')" \
            "$(wine reg query "$key" >/dev/null 2>&1 && echo "and the uninstall key")"
    sleep 0.5
done
e2e_pass "the installer and its uninstaller"
