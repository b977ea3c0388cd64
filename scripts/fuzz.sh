#!/usr/bin/env bash
# Builds the libFuzzer target for the integer parse with the clang of the
# release's LLVM (scripts/deps.sh llvm: 14 on Debian 12, 19 on 13) and runs it
# for a bounded time on a copy of the seed corpus, so the repository is not
# written. Fails on any crash, hang, sanitizer report or wrong result.
# Usage: scripts/fuzz.sh [seconds]   (default 30, or QUINDELO_FUZZ_SECONDS)
set -euo pipefail
cd "$(dirname "$0")/.."

seconds="${1:-${QUINDELO_FUZZ_SECONDS:-30}}"
if ! [[ "$seconds" =~ ^[1-9][0-9]*$ ]]; then
    echo "fuzz.sh: the run time must be a whole number of seconds, not '$seconds'" >&2
    exit 2
fi

llvm=$(scripts/deps.sh llvm)
cxx=""
for candidate in "${QUINDELO_FUZZ_CXX:-}" "clang++-$llvm" "/usr/lib/llvm-$llvm/bin/clang++"; do
    if [ -n "$candidate" ] && command -v "$candidate" >/dev/null 2>&1; then
        cxx="$(command -v "$candidate")"
        break
    fi
done
if [ -z "$cxx" ]; then
    echo "fuzz.sh: clang++-$llvm not found; install clang-$llvm and libclang-rt-$llvm-dev" >&2
    exit 1
fi

work="$(mktemp -d "${TMPDIR:-/tmp}/quindelo-fuzz.XXXXXX")"
keep_work=0
cleanup() {
    if [ "$keep_work" -eq 0 ]; then
        rm -rf "$work"
    fi
}
trap cleanup EXIT

# A missing fuzzer runtime shows up here, before a long build, with a clear cause.
printf 'extern "C" int LLVMFuzzerTestOneInput(const char*, unsigned long) { return 0; }\n' \
    >"$work/probe.cpp"
if ! "$cxx" -fsanitize=fuzzer,address,undefined "$work/probe.cpp" -o "$work/probe" \
    >"$work/probe.log" 2>&1; then
    cat "$work/probe.log" >&2
    echo "fuzz.sh: $cxx cannot link a fuzz target; install libclang-rt-$llvm-dev" >&2
    exit 1
fi

build=build/fuzz
# CMake refuses to switch compilers in an existing build folder.
if [ -f "$build/CMakeCache.txt" ] &&
    ! grep -qx "CMAKE_CXX_COMPILER:[A-Z]*=$cxx" "$build/CMakeCache.txt"; then
    rm -rf "$build"
fi
# The preset's folder is build/fuzz; the compiler is the one found above.
cmake --preset fuzz -DCMAKE_CXX_COMPILER="$cxx" >"$work/configure.log" ||
    { cat "$work/configure.log" >&2; exit 1; }
cmake --build --preset fuzz -j "$(nproc)"

mkdir "$work/corpus"
cp tests/fuzz/corpus/* "$work/corpus/"
echo "fuzz.sh: running parseinteger_fuzz for ${seconds}s"
if ! "$build/tests/fuzz/parseinteger_fuzz" \
    -max_total_time="$seconds" -timeout=2 -rss_limit_mb=2048 \
    -dict=tests/fuzz/parseinteger.dict \
    -artifact_prefix="$work/" -print_final_stats=1 \
    "$work/corpus"; then
    keep_work=1
    echo "fuzz.sh: parseinteger_fuzz failed; the offending input is kept in $work" >&2
    exit 1
fi
