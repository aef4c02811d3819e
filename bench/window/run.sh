#!/bin/bash
# The main window benchmark under Wine: builds Velmodex.exe and WindowBench
# (win64, Release, -DVEL_BENCH=ON), makes a list of 100,000 items in 10,000
# albums, then times R loads of the list with its key maps (WindowBench
# load) before and R after one run of the program driven from outside
# (WindowBench run: R starts without the list and R with it, interleaved
# with the loads, then one start with R repetitions of show and sort), and
# prints the medians and their ratios to the load.
# Usage: bench/window/run.sh [R]
set -euo pipefail
root="$(cd "$(dirname "$0")/../.." && pwd)"
rounds="${1:-5}"
build="$root/build/win64"
cmake -S "$root" -B "$build" -DVEL_WERROR=ON -DVEL_BENCH=ON \
  -DCMAKE_TOOLCHAIN_FILE="$root/cmake/toolchain-mingw-x86_64.cmake" -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$build" --target WindowBench -j"${VEL_JOBS:-$(nproc)}" >/dev/null

export WINEPREFIX="$build/wineprefix-bench"
source "$root/scripts/wine-env.sh"
work="$build/bench-window"
mkdir -p "$work"
trap 'wine_stop' EXIT
wine_start
wine_prepare_gui
bench="$build/bench/window/WindowBench.exe"
program="$(winepath -w "$build/src/app/win/Velmodex.exe")"
list="$(winepath -w "$work/bench.MLF")"
[ -f "$work/bench.MLF" ] || wine "$bench" make 100000 "$list"
: >"$work/load"
: >"$work/run"
: >"$work/empty"
# Each round: a load, a start without the list and a start with it (to the
# tree placed and the first showing of every row, with the presence check).
for i in $(seq "$rounds"); do
  wine "$bench" load "$list" | tr -d '\r' | tee -a "$work/load"
  wine "$bench" run "$program" "$(winepath -w "$work/folder")" - 0 | tr -d '\r' | tee -a "$work/empty"
  wine "$bench" run "$program" "$(winepath -w "$work/folder")" "$list" 0 | tr -d '\r' | tee -a "$work/run"
done
# One more start with R repetitions of show and sort after its first showing.
wine "$bench" run "$program" "$(winepath -w "$work/folder")" "$list" "$rounds" | tr -d '\r' | tee -a "$work/run"
for i in $(seq "$rounds"); do wine "$bench" load "$list" | tr -d '\r' | tee -a "$work/load"; done
median() { sed -n "s/.*\b$1=\([0-9.]*\).*/\1/p" "$2" | sort -n | awk '{a[NR]=$1} END {print a[int((NR+1)/2)]}'; }
load=$(median total "$work/load")
placed=$(median placed "$work/run")
window=$(median window "$work/run")
empty=$(median empty_window "$work/empty")
first=$(median first_show "$work/run")
show=$(median show "$work/run")
sort=$(median sort "$work/run")
pb=$(median private_before "$work/run")
pa=$(median private_after "$work/run")
wb=$(median ws_before "$work/run")
wa=$(median ws_after "$work/run")
awk -v l="$load" -v p="$placed" -v w="$window" -v e="$empty" -v f="$first" -v s="$show" -v o="$sort" \
  -v pb="$pb" -v pa="$pa" -v wb="$wb" -v wa="$wa" 'BEGIN {
  printf "medians of %s rounds (loads: twice as many; starts with the list: one more) on %s processors\n", '"$rounds"', '"$(nproc)"'
  printf "load + key maps:           %.3f s\n", l
  printf "start to main window:      %.3f s without a list, %.3f s with it\n", e, w
  printf "start to tree placed:      %.3f s; the list'"'"'s share %.3f s (%.2f of the load), of which the load %.3f s\n", p, p - e, (p - e) / l, l
  printf "show 100,000 rows:         %.3f s (%.2f of the load)\n", s, s / l
  printf "first show, presence check: %.3f s (%.2f of the load)\n", f, f / l
  printf "header-click sort:         %.3f s (%.2f of the load)\n", o, o / l
  printf "memory per shown row:      private %.1f bytes, working set %.1f bytes\n", (pa - pb) / 100000, (wa - wb) / 100000
}'
