#!/usr/bin/env bash
# Takes the README's picture: starts the built program on an Xvfb of its own,
# lets the clock tick twice and writes the window's pixels to
# docs/screenshot.png, or at another scale to docs/screenshot-<SCALE>x.png.
# Builds nothing.
# Usage: scripts/screenshot.sh [PROGRAM [SCALE]]
#        (default build/release/app/quindelo, scale 1)
root=$(cd "$(dirname "$0")/.." && pwd)
program=$(realpath -m "${1:-$root/build/release/app/quindelo}")
scale="${2:-1}"
picture="$root/docs/screenshot.png"
if [ "$scale" != 1 ]; then
    picture="$root/docs/screenshot-${scale}x.png"
    export QT_SCALE_FACTOR="$scale"
fi
# shellcheck source=../tests/e2e/lib.sh
. "$root/tests/e2e/lib.sh"

[ -x "$program" ] || fail "no program at $program; build it first, e.g. with scripts/run.sh"
e2e_begin screenshot
e2e_start "$program"
e2e_step "screenshot"
sleep 2.5
e2e_grab window
mkdir -p "$root/docs"
# Without a window manager the window has no frame: the picture is exactly
# the client area. -strip keeps the file the same for the same pixels.
convert "$E2E_SHOT" -strip "png24:$picture" || fail "could not write the picture"
e2e_quit_alt_s
e2e_pass "wrote $picture (${E2E_GEO_W}x${E2E_GEO_H})"
