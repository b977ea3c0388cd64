#!/usr/bin/env bash
# Checks that an installed tree holds a desktop application that hangs
# together: the desktop entry starts a program that is there, its icon is in
# the hicolor theme at every size, the metainfo validates against the tree
# (its launchable names the installed desktop file), the manual pages are
# there in English and German, and the program has no library search path of
# its own (RPATH or RUNPATH).
#
# Usage: check-install-tree.sh APP_ID ROOT [BUILD_DIR]
#   ROOT is a root folder with usr/ inside (a DESTDIR or an unpacked .deb).
#   With BUILD_DIR, that build is first installed into a fresh ROOT.
set -euo pipefail

[ $# -ge 2 ] || { echo "usage: $0 APP_ID ROOT [BUILD_DIR]" >&2; exit 2; }
app_id=$1
root=$2
if [ $# -ge 3 ]; then
    rm -rf "$root"
    cmake --install "$3" --prefix "$root/usr" >/dev/null
fi

failures=0
fail() {
    echo "FAIL: $*" >&2
    failures=$((failures + 1))
}

share=$root/usr/share
desktop=$share/applications/$app_id.desktop
metainfo=$share/metainfo/$app_id.metainfo.xml

# The first value of KEY in the [Desktop Entry] group.
desktop_key() {
    sed -n '/^\[Desktop Entry\]/,/^\[/{s/^'"$1"'=//p}' "$desktop" | head -n 1
}

if [ ! -f "$desktop" ]; then
    fail "no desktop file at ${desktop#"$root"}"
else
    # Some of its errors and all warnings still exit 0, so read its output.
    if ! report=$(desktop-file-validate "$desktop" 2>&1) ||
        grep -Eq ': (error|warning): ' <<<"$report"; then
        fail "desktop-file-validate: $report"
    fi

    exec_line=$(desktop_key Exec)
    program=${exec_line%% *}
    case $program in
        '') fail "the desktop file has no Exec" ;;
        /*) path=$root$program ;;
        *) path=$root/usr/bin/$program ;;
    esac
    if [ -n "$program" ] && [ ! -x "$path" ]; then
        fail "Exec=$exec_line, but ${path#"$root"} is not an installed program"
    fi

    icon=$(desktop_key Icon)
    [ "$icon" = "$app_id" ] || fail "Icon=$icon, expected the application id $app_id"
fi

icons=$share/icons/hicolor
[ -s "$icons/scalable/apps/$app_id.svg" ] || fail "no scalable icon $app_id.svg"
for size in 16 32 48 128 256; do
    png=$icons/${size}x${size}/apps/$app_id.png
    if [ ! -f "$png" ]; then
        fail "no ${size}x${size} icon"
    elif ! file -b "$png" | grep -q "^PNG image data, $size x $size,"; then
        fail "${png#"$root"} is not a $size x $size PNG: $(file -b "$png")"
    fi
done

for page in man/man1/quindelo.1 man/de/man1/quindelo.1; do
    # A package compresses them, cmake --install does not.
    [ -f "$share/$page" ] || [ -f "$share/$page.gz" ] || fail "no manual page ${page#man/}"
done

if [ -x "$root/usr/bin/quindelo" ]; then
    search_path=$(readelf -d "$root/usr/bin/quindelo" | grep -E '\((RPATH|RUNPATH)\)' || true)
    [ -z "$search_path" ] || fail "usr/bin/quindelo has a library search path: $search_path"
fi

if [ ! -f "$metainfo" ]; then
    fail "no metainfo at ${metainfo#"$root"}"
else
    report=$("$(dirname "$0")/check-metainfo.sh" validate-tree "$root" 2>&1) ||
        fail "appstreamcli validate-tree: $report"
    binary=$(sed -n 's:.*<binary>\(.*\)</binary>.*:\1:p' "$metainfo")
    if [ -n "$binary" ] && [ ! -x "$root/usr/bin/$binary" ]; then
        fail "the metainfo provides the binary $binary, which is not in usr/bin"
    fi
fi

if [ "$failures" -ne 0 ]; then
    echo "$failures problem(s) in the tree at $root" >&2
    exit 1
fi
echo "install tree at $root: desktop file, icons and metainfo are consistent"
