#!/bin/bash
# The media list benchmark: builds ListBench (release, native), makes a list
# of N items (default 100000) as a list file and as a SQLite table, then
# times whole processes: Load + BuildKeyMaps of the list file against reading
# every row of the table into an item list. Prints the medians of R runs
# (default 5), their ratio and the peak memory per loaded item.
# Usage: bench/run-lists.sh [N] [R]
# Environment: CORES=2,3 runs every process on those processors (taskset);
# BEFORE=path/to/ListBench takes turns with another build's load, for a
# before-and-after in the same minutes; WHOLE=K gives every K-th item a
# title and a path code page 932 lacks (their whole texts in the file).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
count="${1:-100000}"
runs="${2:-5}"
build="$root/build/bench"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

cmake -S "$root" -B "$build" -DVEL_BENCH=ON -DVEL_TESTS=OFF -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$build" --target ListBench -j"${VEL_JOBS:-$(nproc)}" >/dev/null
bench="$build/bench/lists/ListBench"

"$bench" make "$count" "$work/bench.MLF" "$work/bench.db" ${WHOLE:-} >/dev/null
echo "items: $count; list file $(stat -c %s "$work/bench.MLF") bytes, SQLite file $(stat -c %s "$work/bench.db") bytes"

pin=()
[ -z "${CORES:-}" ] || pin=(taskset -c "$CORES")
[ -z "${CORES:-}" ] || echo "on processors $CORES"

# One run: wall seconds of the whole process, and its peak RSS in KB.
run() {
  local start end out program="$1"
  shift
  start=$(date +%s%N)
  out=$("${pin[@]}" "$program" "$@")
  end=$(date +%s%N)
  echo "$(( (end - start) / 1000 )) $(echo "$out" | sed -n 's/.*maxrss_kb=\([0-9]*\).*/\1/p')"
}
median() { sort -n | awk '{a[NR]=$1} END {print a[int((NR+1)/2)]}'; }

# Warm the page cache so that both read from memory.
cat "$work/bench.MLF" "$work/bench.db" >/dev/null
for i in $(seq "$runs"); do
  [ -z "${BEFORE:-}" ] || run "$BEFORE" load "$work/bench.MLF" >>"$work/before" 2>/dev/null
  run "$bench" load "$work/bench.MLF" >>"$work/load" 2>>"$work/parts"
  run "$bench" sqlite "$work/bench.db" >>"$work/sqlite"
  run "$bench" idle >>"$work/idle"
done
load_us=$(cut -d' ' -f1 "$work/load" | median)
sqlite_us=$(cut -d' ' -f1 "$work/sqlite" | median)
load_kb=$(cut -d' ' -f2 "$work/load" | median)
sqlite_kb=$(cut -d' ' -f2 "$work/sqlite" | median)
idle_kb=$(cut -d' ' -f2 "$work/idle" | median)
awk -v l="$load_us" -v s="$sqlite_us" -v lk="$load_kb" -v sk="$sqlite_kb" -v ik="$idle_kb" -v n="$count" 'BEGIN {
  printf "Load + BuildKeyMaps: %.3f s, peak %d KB\n", l / 1e6, lk
  printf "SQLite load:         %.3f s, peak %d KB\n", s / 1e6, sk
  printf "ratio (list / SQLite time): %.2f\n", l / s
  printf "memory per loaded item with key maps: %.0f bytes (process floor %d KB taken off)\n", (lk - ik) * 1024 / n, ik
  printf "memory per item, SQLite load: %.0f bytes\n", (sk - ik) * 1024 / n
}'
# The parts of a load, as ListBench times them inside the process.
part() { sed -n "s/.*$1 \([0-9.]*\) s.*/\1/p" "$work/parts" | median; }
echo "of which: Load $(part load) s, BuildKeyMaps $(part 'key maps') s, freeing the list $(part freeing) s"
if [ -n "${BEFORE:-}" ]; then
  before_us=$(cut -d' ' -f1 "$work/before" | median)
  before_kb=$(cut -d' ' -f2 "$work/before" | median)
  awk -v b="$before_us" -v s="$sqlite_us" -v bk="$before_kb" -v ik="$idle_kb" -v n="$count" 'BEGIN {
    printf "before: Load + BuildKeyMaps %.3f s, ratio %.2f, memory per loaded item %.0f bytes\n", b / 1e6, b / s, (bk - ik) * 1024 / n
  }'
fi
# Two programs' saves of the list in one process: a save that merges with
# the other's save against one that writes only (medians of RUNS rounds).
echo "saves: $("${pin[@]}" "$bench" save "$work/bench.MLF" "$runs" 2>&1 | tr '\n' ' ')"
