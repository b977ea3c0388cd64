#!/usr/bin/env bash
# Measures Quindelo: Google Benchmark for the clock logic and the window, the
# widgets repainted per tick, and whole-process figures (start-up, memory, CPU,
# wake-ups over idle seconds) beside the floor program and xclock, and how long
# after each true second boundary the seconds change on screen.
# Usage: scripts/bench.sh [rounds=3] [idle_seconds=60] [lag_seconds=60]
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh bench

rounds="${1:-3}"
idle="${2:-60}"
lag="${3:-60}"
build=build/bench-release
cmake --preset bench >/dev/null
cmake --build --preset bench -j "$(nproc)"

echo "== Google Benchmark"
QT_QPA_PLATFORM=offscreen "$build/bench/benchmarks/quindelo_benchmarks"

echo "== Widgets repainted per tick"
QT_QPA_PLATFORM=offscreen "$build/bench/benchmarks/quindelo_repaints" | tail -n 12

echo "== Whole process, median of $rounds runs, $idle idle seconds each"
/usr/bin/python3 bench/measure.py "$build/app/quindelo" "$build/bench/quindelo-floor" "$rounds" "$idle"

echo "== Seconds on screen after each true second boundary, over $lag s"
/usr/bin/python3 bench/lag.py "$build/app/quindelo" "$build/bench/quindelo-secondslag" "$lag"
