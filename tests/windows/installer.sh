#!/usr/bin/env bash
# The installer under Wine: /S installs silently into Program Files with a
# Start-menu entry and an uninstall key holding what Windows' "Apps" list
# reads; the entry starts the installed program; the uninstaller, silent with
# /S too, removes every file, the entry and the key.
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
    [UninstallString]="\"$dir\\uninstall.exe\""
    [QuietUninstallString]="\"$dir\\uninstall.exe\" /S"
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

e2e_step "the Start-menu entry starts the installed program"
wine_start start /wait 'C:\ProgramData\Microsoft\Windows\Start Menu\Programs\Quindelo.lnk'
sleep 1.2 # the first tick comes within a second of the window
e2e_check_clock_rows started
wine_activate
xdotool key alt+s 2>>"$E2E_DIR/xdotool.log" || true
e2e_wait_exit 10
[ "$E2E_STATUS" -eq 0 ] || fail "the installed program ended with exit code $E2E_STATUS after Alt+S"

e2e_step "the silent uninstaller removes every file, the entry and the key"
wine "$installed/uninstall.exe" /S >"$E2E_DIR/uninstall.log" 2>&1 || fail "the uninstaller failed to start"
# It copies itself to a temporary folder and goes on from there.
deadline=$((SECONDS + 60))
while [ -e "$installed" ] || [ -e "$shortcut" ] || wine reg query "$key" >/dev/null 2>&1; do
    [ $SECONDS -lt $deadline ] ||
        fail "60 s after the uninstaller: left behind: $(find "$installed" "$shortcut" 2>/dev/null | tr '\n' ' ')" \
            "$(wine reg query "$key" >/dev/null 2>&1 && echo "and the uninstall key")"
    sleep 0.5
done
e2e_pass "the installer and its uninstaller"
