#!/bin/bash
# The views' portable work on a 100,000-item list, natively: builds
# bench_views (release) and runs it (ROUNDS interleaved rounds of load,
# placement, showing and sorting in one process; default 9), printing each
# median and its ratio to the load's.
# Usage: bench/window/run-views.sh [ROUNDS]
# Environment: CORES=0-3 runs it on those processors (taskset); BEFORE=path
# to another build's bench_views takes turns with it, for a before and after
# in the same minutes.
set -euo pipefail
root="$(cd "$(dirname "$0")/../.." && pwd)"
rounds="${1:-9}"
build="$root/build/bench-views"
cmake -S "$root" -B "$build" -DVEL_BENCH=ON -DVEL_TESTS=OFF -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$build" --target bench_views -j"${VEL_JOBS:-$(nproc)}" >/dev/null
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
pin=()
[ -z "${CORES:-}" ] || pin=(taskset -c "$CORES")
echo "processors: ${CORES:-all $(nproc)}"
# Each its own folder: the placement loads every list below it.
mkdir "$work/now" "$work/before"
now="$build/bench/window/bench_views"
if [ -n "${BEFORE:-}" ]; then
  for i in 1 2 3; do
    echo "-- before"; "${pin[@]}" "$BEFORE" "$work/before" "$rounds"
    echo "-- now"; "${pin[@]}" "$now" "$work/now" "$rounds"
  done
else
  "${pin[@]}" "$now" "$work/now" "$rounds"
fi
