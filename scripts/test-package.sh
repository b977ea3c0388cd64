#!/usr/bin/env bash
# Builds the Debian package, checks its control fields and contents, unpacks
# it into a scratch root and starts the unpacked program once under an Xvfb of
# its own: its window must appear with the application icon, and Alt+S must
# end the program with exit code 0. Installs missing Debian packages first.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh test

app_id=org.example.Quindelo
title='Quindelo (V2.0)'
title_re='^Quindelo \(V2\.0\)$' # the whole title, for xdotool search
build=build/package

fail() {
    echo "FAIL: $*" >&2
    exit 1
}

cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF -DCMAKE_INSTALL_PREFIX=/usr
cmake --build "$build" -j "$(nproc)"
rm -f "$build"/*.deb
(cd "$build" && cpack -G DEB)
debs=("$build"/*.deb)
if [ ${#debs[@]} -ne 1 ] || [ ! -f "${debs[0]}" ]; then
    fail "expected one .deb in $build, found: ${debs[*]}"
fi
deb=${debs[0]}

scratch=$(mktemp -d)
xvfb_pid=
app_pid=
cleanup() {
    local pid
    for pid in $app_pid $xvfb_pid; do
        kill "$pid" 2>/dev/null || true
    done
    wait 2>/dev/null || true
    rm -rf "$scratch"
}
trap cleanup EXIT

echo "== control fields of $deb"
dpkg-deb -f "$deb" Package Version Architecture Maintainer Section Depends Recommends
[ "$(dpkg-deb -f "$deb" Package)" = quindelo ] || fail "the package is not named quindelo"
depends=$(dpkg-deb -f "$deb" Depends)
# dpkg-shlibdeps must have seen the Qt libraries the binary links.
for library in libqt6core6 libqt6gui6 libqt6widgets6; do
    grep -Eq "(^|, )$library( |,|$)" <<<"$depends" || fail "Depends lacks $library: $depends"
done

echo "== contents"
root=$scratch/root
dpkg-deb -x "$deb" "$root"
outside=$(dpkg-deb -c "$deb" | awk '{print $6}' | grep -Ev '^\./(usr/.*)?$' || true)
[ -z "$outside" ] || fail "the package installs outside /usr: $outside"
data/check-install-tree.sh "$app_id" "$root"

echo "== the unpacked program under Xvfb"
# -displayfd picks a free display and reports it once the server is ready.
Xvfb -displayfd 3 -nolisten tcp -screen 0 1280x1024x24 3>"$scratch/display" 2>"$scratch/xvfb.log" &
xvfb_pid=$!
for _ in $(seq 100); do
    [ -s "$scratch/display" ] && break
    kill -0 "$xvfb_pid" 2>/dev/null || fail "Xvfb did not start: $(cat "$scratch/xvfb.log")"
    sleep 0.1
done
[ -s "$scratch/display" ] || fail "Xvfb reported no display within 10 s"
display=$(head -n 1 "$scratch/display")
export DISPLAY=":$display"

mkdir -m 700 "$scratch/runtime"
QT_QPA_PLATFORM=xcb XDG_RUNTIME_DIR="$scratch/runtime" "$root/usr/bin/quindelo" \
    >"$scratch/app.log" 2>&1 &
app_pid=$!

window=$(timeout 20 xdotool search --sync --onlyvisible --name "$title_re" | head -n 1) || true
if [ -z "$window" ]; then
    kill -0 "$app_pid" 2>/dev/null || app_pid=
    fail "no visible window titled \"$title\" within 20 s; program output: $(cat "$scratch/app.log")"
fi
echo "window $window: $(xdotool getwindowname "$window")"

# The window and taskbar icon comes from the program's own PNGs, whatever
# the icon theme; the window manager reads it from _NET_WM_ICON.
icon_sizes=$(xprop -id "$window" _NET_WM_ICON | grep -o 'Icon ([0-9]* x [0-9]*)' | sort -u | tr '\n' ' ' || true)
for size in 16 32 48; do
    grep -q "Icon ($size x $size)" <<<"$icon_sizes" ||
        fail "the window icon lacks the $size x $size image; it has: ${icon_sizes:-none}"
done
echo "window icon sizes: $icon_sizes"

# Xvfb has no window manager, so the input focus is set directly.
xdotool windowfocus --sync "$window"
# The window may be gone before xdotool sends the key releases, which it then
# reports as an X error; whether Alt+S worked shows in the program's exit.
xdotool key --window "$window" alt+s 2>"$scratch/xdotool.log" || true
for _ in $(seq 50); do
    kill -0 "$app_pid" 2>/dev/null || break
    sleep 0.1
done
if kill -0 "$app_pid" 2>/dev/null; then
    fail "the program still runs 5 s after Alt+S; xdotool: $(cat "$scratch/xdotool.log");" \
        "program output: $(cat "$scratch/app.log")"
fi
status=0
wait "$app_pid" || status=$?
app_pid=
[ "$status" -eq 0 ] || fail "the program ended with exit code $status; output: $(cat "$scratch/app.log")"
echo "the program ended with exit code 0 on Alt+S"
echo "package test passed: $deb"
