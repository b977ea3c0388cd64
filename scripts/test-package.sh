#!/usr/bin/env bash
# Builds the Debian package, checks its control fields and contents, unpacks
# it into a scratch root and starts the unpacked program once under an Xvfb of
# its own: its window must appear with the application icon, and Alt+S must
# end the program with exit code 0. Installs missing Debian packages first.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh test

# shellcheck source=tests/e2e/lib.sh
. tests/e2e/lib.sh

app_id=org.example.Quindelo
build=build/package

e2e_begin package
e2e_step "the package"
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF -DCMAKE_INSTALL_PREFIX=/usr
cmake --build "$build" -j "$(nproc)"
rm -f "$build"/*.deb
(cd "$build" && cpack -G DEB)
debs=("$build"/*.deb)
if [ ${#debs[@]} -ne 1 ] || [ ! -f "${debs[0]}" ]; then
    fail "expected one .deb in $build, found: ${debs[*]}"
fi
deb=${debs[0]}

e2e_step "control fields of $deb"
dpkg-deb -f "$deb" Package Version Architecture Maintainer Section Depends Recommends
[ "$(dpkg-deb -f "$deb" Package)" = quindelo ] || fail "the package is not named quindelo"
depends=$(dpkg-deb -f "$deb" Depends)
# dpkg-shlibdeps must have seen the Qt libraries the binary links.
for library in libqt6core6 libqt6gui6 libqt6widgets6; do
    grep -Eq "(^|, )$library( |,|$)" <<<"$depends" || fail "Depends lacks $library: $depends"
done

e2e_step "contents"
root=$E2E_DIR/root
dpkg-deb -x "$deb" "$root"
outside=$(dpkg-deb -c "$deb" | awk '{print $6}' | grep -Ev '^\./(usr/.*)?$' || true)
[ -z "$outside" ] || fail "the package installs outside /usr: $outside"
data/check-install-tree.sh "$app_id" "$root"

e2e_step "the unpacked program under Xvfb"
e2e_start "$root/usr/bin/quindelo"
echo "window $E2E_WIN: $(xdotool getwindowname "$E2E_WIN")"

# The window and taskbar icon comes from the program's own PNGs, whatever
# the icon theme; the window manager reads it from _NET_WM_ICON.
icon_sizes=$(xprop -id "$E2E_WIN" _NET_WM_ICON | grep -o 'Icon ([0-9]* x [0-9]*)' | sort -u | tr '\n' ' ' || true)
for size in 16 32 48; do
    grep -q "Icon ($size x $size)" <<<"$icon_sizes" ||
        fail "the window icon lacks the $size x $size image; it has: ${icon_sizes:-none}"
done
echo "window icon sizes: $icon_sizes"

e2e_quit_alt_s
echo "the program ended with exit code 0 on Alt+S"
e2e_pass "package test passed: $deb"
