#!/bin/bash
# The readers benchmark: builds build/bench (Release, -DVEL_BENCH=ON), makes
# the synthetic corpus (10,000 files) once, and reads it with warm cache
# through the floor program, ReadMediaFile and TagLib, alternating, ROUNDS
# times each (best round kept); then counts each one's system calls per file
# with strace -c. Usage: bench/run-readers.sh [ROUNDS]   (default 5)
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
rounds="${1:-5}"
build="$root/build/bench"
corpus="$root/build/bench-corpus"
out="$build/readers-results.txt"

cmake -S "$root" -B "$build" -DVEL_BENCH=ON -DVEL_TESTS=OFF -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$build" -j"$(nproc)" --target readers_bench >/dev/null
bench="$build/bench/readers_bench"
if [ ! -f "$corpus/.complete" ]; then
  rm -rf "$corpus"
  python3 "$root/bench/make-corpus.py" corpus "$corpus" --files 10000
  touch "$corpus/.complete"
fi
list="$build/corpus-list.txt"
find "$corpus" -name '*.mp3' | sort >"$list"
files=$(wc -l <"$list")
: >"$build/empty-list.txt"
xargs -d '\n' cat <"$list" >/dev/null  # warm the cache

declare -A best
for pass in 1 2 3; do
  for mode in floor velmodex taglib; do
    seconds=$("$bench" "$mode" "$list" "$rounds" | awk '{print $3}')
    if [ -z "${best[$mode]:-}" ] || awk -v a="$seconds" -v b="${best[$mode]}" 'BEGIN{exit !(a<b)}'; then
      best[$mode]=$seconds
    fi
  done
done

# System calls of a run over the list, less those of a run over no file.
calls() {
  local mode="$1" listfile="$2" log="$build/strace-$1-$(basename "$2" .txt).txt"
  strace -f -c -o "$log" "$bench" "$mode" "$listfile" 1 >/dev/null
  awk '$NF == "total" {print $(NF-2)}' "$log"
}

{
  printf "%-9s %10s %12s %14s %12s\n" mode seconds files/s syscalls/file vs-floor
  for mode in floor velmodex taglib; do
    total=$(calls "$mode" "$list")
    base=$(calls "$mode" "$build/empty-list.txt")
    awk -v m="$mode" -v s="${best[$mode]}" -v f="$files" -v t="$total" -v b="$base" -v fl="${best[floor]}" \
      'BEGIN{printf "%-9s %10.4f %12.0f %14.2f %11.2fx\n", m, s, f/s, (t-b)/f, s/fl}'
  done
  echo "($files files, best of $((rounds * 3)) rounds, $(nproc) cores, $(uname -r))"
} | tee "$out"
