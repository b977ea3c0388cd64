#!/usr/bin/env bash
# Builds the web page (scripts/build-web.sh, in the Debian 13 chroot) and
# tries it in a headless Chromium on this machine: the page served from
# 127.0.0.1 and driven over the DevTools protocol with the browser's own key
# and mouse events (tests/web). Root only, for the chroot.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh web-test
scripts/build-web.sh
# Debian's own interpreter, whatever python3 comes first on PATH.
/usr/bin/python3 tests/web/page_test.py build/web
