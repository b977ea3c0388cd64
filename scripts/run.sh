#!/usr/bin/env bash
# Builds Quindelo and starts it. Installs missing Debian packages first.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh run

build=build/release
cmake --preset release >/dev/null
cmake --build --preset release -j "$(nproc)"

if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
    echo "No display to show Quindelo on; start it on a virtual one (package xvfb) with: xvfb-run -a $build/app/quindelo" >&2
    exit 1
fi
exec "$build/app/quindelo"
