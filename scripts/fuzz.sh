#!/bin/bash
# Builds the fuzz targets with clang and runs each for a while (default 30 s)
# on its corpus in build/fuzz-corpus, as many at once as there are cores.
# Exits non-zero when one finds a fault.
set -uo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
seconds="${1:-30}"
cmake -S "$root" -B "$root/build/fuzz" -DVEL_FUZZ=ON -DVEL_TESTS=OFF -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ >/dev/null || exit 1
cmake --build "$root/build/fuzz" -j"$(nproc)" >/dev/null || exit 1

run_target() {
  local exe="$1" name corpus seeds
  name="$(basename "$exe")"
  corpus="$root/build/fuzz-corpus/$name"
  seeds="$root/fuzz/seeds/$name"
  mkdir -p "$corpus"
  if "$exe" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 "$corpus" $( [ -d "$seeds" ] && echo "$seeds" ) \
      >"$root/build/fuzz/$name.log" 2>&1; then
    echo "fuzz $name: clean ($(grep -aoE 'Done [0-9]+ runs' "$root/build/fuzz/$name.log" | grep -oE '[0-9]+' || echo '?') runs)"
  else
    echo "fuzz $name: FAULT, see build/fuzz/$name.log"
    return 1
  fi
}

rm -f "$root"/build/fuzz/*.result
jobs_max="$(nproc)"
pids=()
for exe in "$root"/build/fuzz/fuzz/*Fuzz; do
  while [ "$(jobs -rp | wc -l)" -ge "$jobs_max" ]; do wait -n; done
  run_target "$exe" >"$root/build/fuzz/$(basename "$exe").result" &
  pids+=($!)
done
status=0
for pid in "${pids[@]}"; do wait "$pid" || status=1; done
cat "$root"/build/fuzz/*.result
exit $status
