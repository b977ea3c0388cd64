#!/usr/bin/env bash
# Makes web/asyncify-only.txt anew, after a change of Qt, of its options or
# of the program: builds the recording page (scripts/build-web.sh record:
# Asyncify over everything, the functions' names kept, a recorder of the
# stack at each unwind), runs every page test over it in each engine, so
# that every box opens by every route the tests take, and writes the
# functions seen on the stack while a box waited, and their families, into
# the list (scripts/asyncify_list.py). Then build the page anew
# (scripts/build-web.sh) and run the page tests over it. Root only, for the
# chroot.
#
# Usage: scripts/asyncify-list.sh [chromium|firefox|webkit...]
#   the engines to record in; all three unless named
set -euo pipefail
cd "$(dirname "$0")/.."
engines=("$@")
[ ${#engines[@]} -gt 0 ] || engines=(chromium firefox webkit)
scripts/deps.sh web-test
scripts/build-web.sh record
mkdir -p build/asyncify
stacks=()
for engine in "${engines[@]}"; do
    # Debian's own interpreter, whatever python3 comes first on PATH.
    /usr/bin/python3 scripts/asyncify_list.py record build/web-record \
        "build/asyncify/stacks-$engine.json" --engine "$engine"
    stacks+=("build/asyncify/stacks-$engine.json")
done
/usr/bin/python3 scripts/asyncify_list.py write build/web-record web/asyncify-only.txt "${stacks[@]}"
git diff --stat -- web/asyncify-only.txt
