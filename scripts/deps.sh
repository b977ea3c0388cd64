#!/usr/bin/env bash
# Installs the Debian packages a task needs, or says which line to run.
# Usage: scripts/deps.sh run|test|bench|windows|build-deps
set -euo pipefail

run_packages=(
    cmake g++ make
    qt6-base-dev libgl-dev
    pkgconf libxcb1-dev
    fonts-liberation
    qt6-translations-l10n
)
test_packages=(
    "${run_packages[@]}"
    libgtest-dev libgmock-dev libbenchmark-dev
    clang-format
    clang-14 libclang-rt-14-dev
    xvfb xdotool x11-utils imagemagick openbox wmctrl
    weston qt6-wayland xwayland qt6-gtk-platformtheme
    strace
    libx11-dev libxext-dev
    python3-pyatspi at-spi2-core dbus-x11
    desktop-file-utils appstream dpkg-dev file
    build-essential debhelper devscripts lintian man-db fonts-liberation2 fonts-dejavu-core xclip
)
# The Windows cross-build and its trial under Wine (scripts/build-windows.sh).
windows_packages=(
    "${test_packages[@]}"
    ninja-build dpkg-dev zip unzip
    g++-mingw-w64-x86-64-posix googletest
    nsis wine wine64 fonts-wine icoutils
)
# A fresh chroot for the check of the build dependencies (scripts/test-build-deps.sh).
build_deps_packages=(
    dpkg-dev mmdebstrap
)
bench_packages=(
    "${test_packages[@]}"
    x11-apps
)

case "${1:-}" in
    run) wanted=("${run_packages[@]}") ;;
    test) wanted=("${test_packages[@]}") ;;
    bench) wanted=("${bench_packages[@]}") ;;
    windows) wanted=("${windows_packages[@]}") ;;
    build-deps) wanted=("${build_deps_packages[@]}") ;;
    *) echo "usage: $0 run|test|bench|windows|build-deps" >&2; exit 2 ;;
esac

missing=()
for package in "${wanted[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed'; then
        missing+=("$package")
    fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

if [ "$(id -u)" -eq 0 ]; then
    echo "Installing: ${missing[*]}"
    export DEBIAN_FRONTEND=noninteractive
    apt-get update -qq
    apt-get install -y -qq --no-install-recommends "${missing[@]}"
else
    echo "Missing Debian packages. Install them with:" >&2
    echo "  sudo apt-get install ${missing[*]}" >&2
    exit 1
fi
