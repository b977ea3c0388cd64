#!/usr/bin/env bash
# The Windows files as a user gets them: quindelo.exe is a GUI program that
# imports only DLLs every Windows has, stripped, with its icon (16 to 256
# pixels), version information and manifest; it, the installer and the
# uninstaller are marked for ASLR; the zip holds the program, the licence and
# the README.
# Usage: files.sh BUILD_DIR    (build/windows)
. "$(dirname "$0")/winelib.sh"

out=$1
exe=$out/quindelo.exe
e2e_need x86_64-w64-mingw32-objdump:binutils-mingw-w64-x86-64 wrestool:icoutils \
    identify:imagemagick unzip:unzip iconv:libc-bin
[ -f "$exe" ] || fail "no program at $exe"
wine_begin files
work=$E2E_DIR

e2e_step "a GUI program, stripped"
headers=$(x86_64-w64-mingw32-objdump -p "$exe")
grep -q '^Subsystem[[:space:]]*00000002' <<<"$headers" ||
    fail "not built for the Windows GUI subsystem: $(grep '^Subsystem' <<<"$headers")"
if x86_64-w64-mingw32-objdump -h "$exe" | grep -q '\.debug_'; then
    fail "quindelo.exe still has debugging sections"
fi
x86_64-w64-mingw32-objdump -t "$exe" | grep -q 'no symbols' || fail "quindelo.exe still has its symbol table"

e2e_step "the program, the installer and the uninstaller may be moved by ASLR"
status=0
timeout 120 wine "$out/quindelo-2.0-setup.exe" /S '/D=C:\files-check' >"$work/setup.log" 2>&1 || status=$?
[ "$status" -eq 0 ] || fail "the installer ended with exit code $status"
# Debian 12's NSIS stubs are linked without relocations on purpose (its nsis
# 3.08 carries upstream's patch for NSIS bug 1283: makensis does not handle a
# stub's .reloc section), so the installer and the uninstaller it writes have
# none; README.md, "Windows", says what was tried.
without_relocations=" quindelo-2.0-setup.exe uninstall.exe "
for file in "$exe" "$out/quindelo-2.0-setup.exe" "$WINEPREFIX/drive_c/files-check/uninstall.exe"; do
    name=$(basename "$file")
    [ -f "$file" ] || fail "no $name"
    headers_of=$(x86_64-w64-mingw32-objdump -p "$file")
    for flag in DYNAMIC_BASE NX_COMPAT HIGH_ENTROPY_VA; do
        sed -n '/^DllCharacteristics/,/^Size/p' <<<"$headers_of" | grep -qw "$flag" ||
            fail "$name: DllCharacteristics lack $flag: $(grep '^DllCharacteristics' <<<"$headers_of")"
    done
    # The data directory's entry 5: its address and size.
    relocations=$(awk '/Base Relocation Directory/ { print $4; exit }' <<<"$headers_of")
    case "$without_relocations" in
        *" $name "*)
            [ "$((16#${relocations:-0}))" -eq 0 ] ||
                fail "$name now has a relocation table: drop it from the files without one here and in README.md"
            echo "   $name: DYNAMIC_BASE, NX_COMPAT, HIGH_ENTROPY_VA; no relocation table (Debian's NSIS stubs)"
            ;;
        *)
            [ "$((16#${relocations:-0}))" -gt 0 ] || fail "$name has no relocation table, so ASLR cannot move it"
            echo "   $name: DYNAMIC_BASE, NX_COMPAT, HIGH_ENTROPY_VA; relocation table of $((16#$relocations)) bytes"
            ;;
    esac
done

e2e_step "it imports only DLLs that come with Windows"
mapfile -t dlls < <(awk '/DLL Name:/ { print $3 }' <<<"$headers")
[ ${#dlls[@]} -gt 0 ] || fail "objdump lists no imported DLL at all"
# A fresh Wine prefix's system32 holds Windows' own DLLs, and none of MinGW's
# or Qt's.
for dll in "${dlls[@]}"; do
    case ${dll,,} in
        libgcc* | libstdc++* | libwinpthread* | qt6*) fail "quindelo.exe needs $dll, which Windows does not have" ;;
        # API sets, which Windows' loader maps onto its own DLLs.
        api-ms-win-*) continue ;;
    esac
    [ -n "$(find "$WINEPREFIX/drive_c/windows/system32" -maxdepth 1 -iname "$dll" -print -quit)" ] ||
        fail "quindelo.exe imports $dll, which is not one of Windows' own DLLs"
done
echo "   imports: ${dlls[*]}"

e2e_step "its icon has every size from 16 to 256 pixels"
wrestool -x -t 14 -o "$work/icon.ico" "$exe" 2>/dev/null || fail "quindelo.exe has no icon"
sizes=$(identify -format '%wx%h\n' "$work/icon.ico" | sort -n | tr '\n' ' ')
[ "$sizes" = "16x16 32x32 48x48 128x128 256x256 " ] || fail "the icon has the sizes $sizes"

e2e_step "its version information names Quindelo 2.0 and its licence"
wrestool -x --raw -t 16 "$exe" >"$work/version.bin" 2>/dev/null || fail "quindelo.exe has no version information"
# The strings are UTF-16; as UTF-8 each key and value is a line of its own.
iconv -f UTF-16LE -t UTF-8 -c "$work/version.bin" | tr -c '[:print:]' '\n' | grep -v '^$' >"$work/version.txt"
for pair in FileDescription=Quindelo ProductName=Quindelo ProductVersion=2.0 FileVersion=2.0 \
    OriginalFilename=quindelo.exe; do
    grep -A1 -x "${pair%%=*}" "$work/version.txt" | tail -n 1 | grep -qx "${pair#*=}" ||
        fail "version information: ${pair%%=*} is not \"${pair#*=}\" ($(tr '\n' '|' <"$work/version.txt"))"
done
grep -A1 -x LegalCopyright "$work/version.txt" | tail -n 1 | grep -q 'MIT License' ||
    fail "version information: LegalCopyright does not name the MIT licence"

e2e_step "its manifest: Windows 10 and 11, per-monitor DPI awareness"
wrestool -x --raw -t 24 "$exe" >"$work/manifest.xml" 2>/dev/null || fail "quindelo.exe has no manifest"
grep -q 'supportedOS Id="{8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a}"' "$work/manifest.xml" ||
    fail "the manifest does not name Windows 10 and 11"
grep -q '<dpiAwareness[^>]*>PerMonitorV2<' "$work/manifest.xml" ||
    fail "the manifest does not declare per-monitor (v2) DPI awareness"

e2e_step "the zip holds the program, the licence and the README"
listing=$(unzip -Z1 "$out/quindelo-2.0-win64.zip" | sort | tr '\n' ' ')
[ "$listing" = "quindelo-2.0/ quindelo-2.0/LICENSE.txt quindelo-2.0/README.md quindelo-2.0/quindelo.exe " ] ||
    fail "the zip holds: $listing"
unzip -p "$out/quindelo-2.0-win64.zip" quindelo-2.0/quindelo.exe | cmp -s - "$exe" ||
    fail "the zip's quindelo.exe is not the one built"

e2e_pass "quindelo.exe, its resources and the zip"
