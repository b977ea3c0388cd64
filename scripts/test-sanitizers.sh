#!/usr/bin/env bash
# Builds Quindelo with AddressSanitizer and UndefinedBehaviorSanitizer and runs
# every test but the format check; any sanitizer report fails the run.
# Arguments are passed on to cmake, e.g. scripts/test-sanitizers.sh -DQUINDELO_WITH_UI=OFF
set -euo pipefail
cd "$(dirname "$0")/.."

jobs=$(nproc)
build=build/asan
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Debug \
    -DCMAKE_CXX_FLAGS="-fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer" \
    "$@"
cmake --build "$build" -j "$jobs"

# halt_on_error and no recovery turn every report into a failing test.
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
ctest --test-dir "$build" --output-on-failure -j "$jobs" -E '^format$'
