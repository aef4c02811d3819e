#!/bin/bash
# Builds the engine benchmarks (release, native) and runs them; the figures
# go to stdout. Usage: bench/engine/run.sh
set -euo pipefail
root="$(cd "$(dirname "$0")/../.." && pwd)"
build="$root/build/bench-engine"
cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release -DVEL_BENCH=ON -DVEL_TESTS=OFF ${VEL_BENCH_CMAKE_ARGS:-} >/dev/null
cmake --build "$build" -j"$(nproc)" --target bench_engine_scan bench_engine_search bench_engine_recheck bench_engine_floor \
  bench_engine_mixed >/dev/null
# The readers benchmark's corpus (bench/run-readers.sh makes the same one).
corpus="$root/build/bench-corpus"
if [ ! -f "$corpus/.complete" ]; then
  rm -rf "$corpus"
  python3 "$root/bench/make-corpus.py" corpus "$corpus" --files 10000
  touch "$corpus/.complete"
fi
# The same folders and file count, of every coding a scan takes.
mixed="$root/build/bench-corpus-mixed"
if [ ! -f "$mixed/.complete" ]; then
  rm -rf "$mixed"
  python3 "$root/bench/make-corpus.py" mixed "$mixed" --files 10000
  touch "$mixed/.complete"
fi
find "$corpus" "$mixed" -type f -exec cat {} + >/dev/null  # warm the cache
echo "== creation scan of the readers' corpus"
"$build/bench/engine/bench_engine_scan" "$corpus"
echo "== creation scan of 10,000 small files"
"$build/bench/engine/bench_engine_scan"
echo "== creation scan of the mixed corpus against the MP3 corpus"
"$build/bench/engine/bench_engine_mixed" "$corpus" "$mixed" --rounds 9
echo "== search"
"$build/bench/engine/bench_engine_search"
echo "== recheck of an unchanged list against a fresh scan"
"$build/bench/engine/bench_engine_recheck"
echo "== whole scan against the parallel floor (walk, then N threads: open, 4 KiB head, 128-byte tail, close)"
floor="$build/bench/engine/bench_engine_floor"
"$floor" "$corpus" --rounds 9 --threads 1,4,8,16
taskset -c 0,1 "$floor" "$corpus" --rounds 9 --threads 1,2
if [ -w /proc/sys/vm/drop_caches ]; then
  "$floor" "$corpus" --rounds 7 --cold --threads 4,8,16
  taskset -c 0,1 "$floor" "$corpus" --rounds 5 --cold --threads 2
else
  echo "(cold cache skipped: dropping the page cache needs root)"
fi
# 100,000 files: the corpus ten times over, as hard links.
many="$root/build/bench-corpus-100k"
if [ ! -f "$many/.complete" ]; then
  rm -rf "$many"
  mkdir -p "$many"
  for i in 0 1 2 3 4 5 6 7 8 9; do cp -al "$corpus" "$many/c$i"; done
  touch "$many/.complete"
fi
"$floor" "$many" --memory
