#!/usr/bin/env bash
# Renders the PNG sizes of the application icon from the SVG. The PNGs are
# committed, so only whoever changes the SVG needs this (Debian: librsvg2-bin).
# 192 and 512 are the web page's (its manifest, web/quindelo.webmanifest),
# the sizes browsers ask an installable page for; the desktop installs the rest.
set -euo pipefail
cd "$(dirname "$0")"

name=org.example.Quindelo
command -v rsvg-convert >/dev/null || {
    echo "rsvg-convert is missing: apt-get install librsvg2-bin" >&2
    exit 1
}
for size in 16 32 48 128 192 256 512; do
    dir="hicolor/${size}x${size}/apps"
    mkdir -p "$dir"
    rsvg-convert --width "$size" --height "$size" --output "$dir/$name.png" "$name.svg"
done
