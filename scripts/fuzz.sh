#!/bin/bash
# Builds the fuzz targets with clang and runs each for a while (default 20 s)
# on its corpus in build/fuzz-corpus. Exits non-zero when one finds a fault.
set -uo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
seconds="${1:-20}"
cmake -S "$root" -B "$root/build/fuzz" -DVEL_FUZZ=ON -DVEL_TESTS=OFF -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ >/dev/null || exit 1
cmake --build "$root/build/fuzz" -j"$(nproc)" >/dev/null || exit 1
status=0
for exe in "$root"/build/fuzz/fuzz/*Fuzz; do
  name="$(basename "$exe")"
  corpus="$root/build/fuzz-corpus/$name"
  mkdir -p "$corpus"
  seeds="$root/fuzz/seeds/$name"
  if "$exe" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 "$corpus" $( [ -d "$seeds" ] && echo "$seeds" ) \
      >"$root/build/fuzz/$name.log" 2>&1; then
    echo "fuzz $name: clean ($(grep -aoE 'Done [0-9]+ runs' "$root/build/fuzz/$name.log" | grep -oE '[0-9]+' || echo '?') runs)"
  else
    echo "fuzz $name: FAULT, see build/fuzz/$name.log"
    status=1
  fi
done
exit $status
