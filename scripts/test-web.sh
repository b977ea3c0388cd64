#!/usr/bin/env bash
# Builds the web page (scripts/build-web.sh, in the Debian 13 chroot) and
# tries it on this machine in three engines, one after another: headless
# Chromium (DevTools protocol), headless Firefox ESR (WebDriver BiDi) and
# WebKitGTK's MiniBrowser under Xvfb (WebDriver). The page is served from
# 127.0.0.1 with a strict Content-Security-Policy and driven with the
# browser's own key and mouse events (tests/web): the program, then the page
# once visited (offline, installed, updated). Root only, for the chroot.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh web-test
scripts/build-web.sh
failed=()
for engine in chromium firefox webkit; do
    # Debian's own interpreter, whatever python3 comes first on PATH.
    for tests in page_test offline_test; do
        /usr/bin/python3 "tests/web/$tests.py" build/web --engine "$engine" || failed+=("$engine $tests")
    done
done
if [ ${#failed[@]} -gt 0 ]; then
    echo "The page tests failed in: ${failed[*]}" >&2
    exit 1
fi
