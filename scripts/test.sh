#!/usr/bin/env bash
# Builds Quindelo and runs every test: the clock logic, the window, the real
# program under Xvfb, the format check, the sanitizer build, the fuzzer and
# the package, the Windows program under Wine, all but the Windows part
# again on Debian 13 in a chroot, and the web page in Chromium, Firefox and
# WebKitGTK (on four cores or more, or where Qt for WebAssembly is already
# built). Installs missing Debian packages first.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh test

jobs=$(nproc)
# The build folders and their options are the presets in CMakePresets.json.
cmake --preset test
cmake --build --preset test -j "$jobs"
ctest --preset test -j "$jobs"

# The whole suite again under AddressSanitizer, UBSan and LeakSanitizer.
scripts/test-sanitizers.sh -DQUINDELO_WITH_UI=ON -DCMAKE_COMPILE_WARNING_AS_ERROR=ON

# The integer parse under libFuzzer, for a bounded time.
scripts/fuzz.sh 30

# The Debian package: built with dpkg-buildpackage, checked with lintian and
# hardening-check, unpacked and started under Xvfb with only its Depends.
scripts/test-package.sh

# The Windows program, cross-built (Qt for Windows is built once into a cache
# folder, the long step on a fresh machine) and tried under Wine in Xvfb.
scripts/test-windows.sh

# The same build and tests on Debian 13, in a trixie chroot made once into
# the cache folder, and the package above installed there.
scripts/test-debian13.sh

# The web page, built in the Debian 13 chroot (Qt for WebAssembly is built
# once into a cache folder, the other long step on a fresh machine) and tried
# in Chromium, Firefox and WebKitGTK. From nothing on two cores it takes
# about 17 minutes, which beside the rest of the test command (Qt for Windows
# is built from nothing too) would not fit its time; with Qt for WebAssembly
# already in the cache the page itself is built in minutes, and runs on any
# machine (scripts/build-web.sh qt-ready says whether it is, building nothing).
if [ "$(nproc)" -ge 4 ] || scripts/build-web.sh qt-ready; then
    scripts/test-web.sh
else
    echo "Skipped the web page (scripts/test-web.sh): with $(nproc) cores, building Qt for WebAssembly as well would take the test command past its time; run it by hand."
fi
