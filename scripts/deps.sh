#!/usr/bin/env bash
# Installs the Debian packages a task needs, or says which line to run.
# Usage: scripts/deps.sh run|test|bench|windows|build-deps|debian13|llvm|web|web-host|web-test|web-bench
# (llvm prints the LLVM major version the fuzzer is built with.)
set -euo pipefail

# The one LLVM of the release whose clang comes with its sanitizer and fuzzer
# runtime: the release's default, or else the newest apt knows with both.
llvm_major() {
    local codename major
    codename=$(sed -n 's/^VERSION_CODENAME=//p' /etc/os-release)
    case "$codename" in
        bookworm) echo 14 ;;
        trixie) echo 19 ;;
        *)
            major=$(apt-cache pkgnames libclang-rt- 2>/dev/null |
                sed -n 's/^libclang-rt-\([0-9][0-9]*\)-dev$/\1/p' | sort -rn |
                while read -r n; do
                    if apt-cache show "clang-$n" >/dev/null 2>&1; then
                        echo "$n"
                        break
                    fi
                done)
            [ -n "$major" ] || { echo "deps.sh: no clang with libclang-rt-N-dev on $codename" >&2; exit 1; }
            echo "$major"
            ;;
    esac
}
if [ "${1:-}" = llvm ]; then
    llvm_major
    exit 0
fi
llvm=$(llvm_major)

run_packages=(
    cmake g++ make
    qt6-base-dev libgl-dev
    pkgconf libxcb1-dev
    fonts-liberation
    qt6-translations-l10n python3
)
test_packages=(
    "${run_packages[@]}"
    libgtest-dev libgmock-dev libbenchmark-dev
    clang-format shellcheck
    "clang-$llvm" "libclang-rt-$llvm-dev"
    xvfb openbox
    weston qt6-wayland xwayland qt6-gtk-platformtheme
    strace
    libx11-dev libxext-dev
    python3-xlib python3-pyatspi at-spi2-core dbus-x11
    desktop-file-utils appstream dpkg-dev file
    build-essential debhelper devscripts lintian man-db fonts-liberation2 fonts-dejavu-core xclip
)
# The Windows cross-build and its trial under Wine (scripts/build-windows.sh).
windows_packages=(
    "${test_packages[@]}"
    ninja-build dpkg-dev zip imagemagick
    g++-mingw-w64-x86-64-posix googletest
    nsis wine wine64 fonts-wine icoutils
)
# A fresh chroot for the check of the build dependencies (scripts/test-build-deps.sh).
build_deps_packages=(
    dpkg-dev mmdebstrap
)
# The Debian 13 leg's chroot (scripts/test-debian13.sh, scripts/debian13-chroot.sh).
debian13_packages=(
    mmdebstrap debian-archive-keyring dpkg-dev util-linux
)
# Qt for WebAssembly and the web page, inside the Debian 13 chroot
# (scripts/build-web.sh); the chroot's own Qt runs Qt's tools.
web_packages=(
    cmake ninja-build dpkg-dev xz-utils
    emscripten binaryen
    qt6-base-dev qt6-base-dev-tools qt6-translations-l10n
    fonts-liberation fonttools terser
)
# On the machine: the chroot and the zip, then the page in three engines:
# headless Chromium, headless Firefox ESR (WebDriver BiDi over a WebSocket)
# and WebKitGTK's MiniBrowser under Xvfb (WebKitWebDriver).
web_host_packages=(
    mmdebstrap zip brotli zopfli python3
)
web_test_packages=(
    "${web_host_packages[@]}"
    chromium fonts-liberation fonts-dejavu-core
    firefox-esr python3-websocket
    webkit2gtk-driver xvfb
    # glibc's locale sources: the WebKit tests make a browser language's locale
    locales
)
# What bench/webpage.py reads the page's files with.
web_bench_packages=(
    "${web_test_packages[@]}"
    wabt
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
    debian13) wanted=("${debian13_packages[@]}") ;;
    web) wanted=("${web_packages[@]}") ;;
    web-host) wanted=("${web_host_packages[@]}") ;;
    web-test) wanted=("${web_test_packages[@]}") ;;
    web-bench) wanted=("${web_bench_packages[@]}") ;;
    *) echo "usage: $0 run|test|bench|windows|build-deps|debian13|llvm|web|web-host|web-test|web-bench" >&2; exit 2 ;;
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
    # Other installs may hold the lock for a while.
    apt-get -o DPkg::Lock::Timeout=1200 update -qq
    apt-get -o DPkg::Lock::Timeout=1200 install -y -qq --no-install-recommends "${missing[@]}"
else
    echo "Missing Debian packages. Install them with:" >&2
    echo "  sudo apt-get install ${missing[*]}" >&2
    exit 1
fi
