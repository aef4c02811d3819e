#!/bin/bash
# Builds the engine benchmarks (release, native) and runs them; the figures
# go to stdout. Usage: bench/engine/run.sh
set -euo pipefail
root="$(cd "$(dirname "$0")/../.." && pwd)"
build="$root/build/bench-engine"
cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release -DVEL_BENCH=ON -DVEL_TESTS=OFF ${VEL_BENCH_CMAKE_ARGS:-} >/dev/null
cmake --build "$build" -j"$(nproc)" --target bench_engine_scan bench_engine_search >/dev/null
echo "== creation scan"
"$build/bench/engine/bench_engine_scan"
echo "== search"
"$build/bench/engine/bench_engine_search"
