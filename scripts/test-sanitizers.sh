#!/usr/bin/env bash
# Builds Quindelo with AddressSanitizer and UndefinedBehaviorSanitizer and runs
# every test but the format check; any sanitizer report fails the run.
# Arguments are passed on to cmake, e.g. scripts/test-sanitizers.sh -DQUINDELO_WITH_UI=OFF
set -euo pipefail
cd "$(dirname "$0")/.."

jobs=$(nproc)
# The preset builds in build/asan with QUINDELO_SANITIZE; its test preset
# sets halt_on_error and abort_on_error, which with no recovery turn every
# report into a failing test.
cmake --preset sanitizers "$@"
cmake --build --preset sanitizers -j "$jobs"
ctest --preset sanitizers -j "$jobs"
