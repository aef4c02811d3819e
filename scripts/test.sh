#!/bin/bash
# Installs what is missing, builds the native and both Windows targets, checks
# the house rules, runs every unit test natively (sanitizers on) and under
# Wine (ja_JP locale), fuzzes every reader of outside bytes for 30 s a target,
# makes and checks the Windows package, and ends with the line "N passed, M failed".
set -uo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
cd "$root"
logs="$root/build/test-logs"

passed=0
failed=0
skipped=0
failures=()

fail() { failed=$((failed + 1)); failures+=("$1"); }

# How long each step took, printed before the last line.
times=()
lap_start=$SECONDS
lap() { times+=("$1 $((SECONDS - lap_start)) s"); lap_start=$SECONDS; }

# Adds the counts of one GoogleTest run; a run that ends without its summary
# (a crash, a hang cut short) counts as one failure.
count_gtest() {
  local name="$1" log="$2" rc="$3"
  local p f s
  p=$(grep -aoE '^\[  PASSED  \] [0-9]+ test' "$log" | grep -oE '[0-9]+' | tail -1)
  f=$(grep -aoE '^\[  FAILED  \] [0-9]+ test' "$log" | grep -oE '[0-9]+' | tail -1)
  s=$(grep -aoE '^\[  SKIPPED \] [0-9]+ test' "$log" | grep -oE '[0-9]+' | tail -1)
  passed=$((passed + ${p:-0}))
  skipped=$((skipped + ${s:-0}))
  if [ -n "$f" ]; then
    failed=$((failed + f))
    failures+=("$name: $(grep -aE '^\[  FAILED  \] [A-Za-z]' "$log" | sed 's/^\[  FAILED  \] //; s/ (.*//' | sort -u | tr '\n' ' ')")
  elif [ -z "$p" ] || [ "$rc" -ne 0 ]; then
    # The test that started last and never ended is the one that hung or crashed.
    local last
    last=$(awk '/^\[ RUN      \]/ {t=$4} /^\[       OK \]|^\[  FAILED  \]|^\[  SKIPPED \]/ {if ($4==t) t=""} END {print t}' "$log")
    fail "$name: ended without a test summary (exit $rc${last:+, in $last}), see $log"
  fi
}

mkdir -p "$logs"
bash scripts/install-deps.sh || { echo "installing the dependencies failed"; echo "0 passed, 1 failed"; exit 1; }
lap install

for target in native win64 win32; do
  if bash scripts/build.sh "$target" >"$logs/build-$target.log" 2>&1; then
    passed=$((passed + 1))
  else
    fail "build $target (see $logs/build-$target.log)"
    tail -30 "$logs/build-$target.log"
  fi
  lap "build $target"
done

if bash scripts/check-style.sh >"$logs/style.log" 2>&1; then
  passed=$((passed + 1))
else
  fail "house rules (see $logs/style.log)"
  cat "$logs/style.log"
fi

if [ -x build/native/tests/unit/unit_tests ]; then
  ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
    build/native/tests/unit/unit_tests --gtest_brief=1 >"$logs/unit-native.log" 2>&1
  count_gtest "native unit tests" "$logs/unit-native.log" $?
fi
lap "style, native tests"

# The engine's worker threads under ThreadSanitizer: the job, scan and collection tests.
if bash scripts/build.sh tsan >"$logs/build-tsan.log" 2>&1; then
  TSAN_OPTIONS=halt_on_error=1 build/tsan/tests/unit/race_tests --gtest_brief=1 >"$logs/unit-tsan.log" 2>&1
  count_gtest "engine tests under ThreadSanitizer" "$logs/unit-tsan.log" $?
else
  fail "build tsan (see $logs/build-tsan.log)"
fi
lap "race tests"

# A short fuzzing round of every reader of outside bytes.
if bash scripts/fuzz.sh 30 >"$logs/fuzz.log" 2>&1; then
  passed=$((passed + 1))
else
  fail "fuzzing (see $logs/fuzz.log)"
fi
cat "$logs/fuzz.log"
lap fuzzing

# The help file the Windows build compiled, read back.
help_file=build/win64/src/res/velmodex.CHM
if [ -f "$help_file" ] && /usr/bin/python3 tests/help/check_help.py "$help_file" src/res/help src/res/HelpContext.h \
    >"$logs/help.log" 2>&1; then
  passed=$((passed + 1))
else
  fail "help file (see $logs/help.log)"
  cat "$logs/help.log" 2>/dev/null
fi
lap "help file"

source scripts/wine-env.sh
source scripts/wine-discs.sh
# Runs a command with its output in a file and stops it when the file has
# not grown for $2 seconds (a test that hangs) or after $1 seconds in all.
run_watched() {
  local total="$1" stall="$2" out="$3" pid size last=-1 changed=$SECONDS start=$SECONDS
  shift 3
  "$@" </dev/null >"$out" 2>&1 &
  pid=$!
  while kill -0 "$pid" 2>/dev/null; do
    sleep 2
    size=$(stat -c %s "$out" 2>/dev/null || echo 0)
    [ "$size" = "$last" ] || { last=$size; changed=$SECONDS; }
    if ((SECONDS - changed > stall || SECONDS - start > total)); then
      kill "$pid" 2>/dev/null
      sleep 1
      kill -9 "$pid" 2>/dev/null
      wait "$pid" 2>/dev/null
      return 124
    fi
  done
  wait "$pid"
}
# One GoogleTest program under Wine, counted; a program its build did not
# make is left out (the failed build is counted already). A test that hangs
# or crashes the program counts as failed, and the tests it kept from
# running get a round of their own.
# A fifth argument runs only the tests its GoogleTest filter names.
run_wine_tests() {
  local name="$1" exe="$2" log="$3" seconds="$4" only="${5:-}"
  [ -f "$exe" ] || return 0
  local round=1 rc excluded="" ended hung
  : >"$log"
  while :; do
    local filter=""
    [ -n "$only$excluded" ] && filter="--gtest_filter=${only:-*}${excluded:+-$excluded}"
    run_watched "$seconds" 150 "$log.$round" wine "$exe" $filter
    rc=$?
    cat "$log.$round" >>"$log"
    if grep -qaE '^\[  PASSED  \] [0-9]+ test' "$log.$round" || [ $round -ge 3 ]; then
      count_gtest "$name" "$log.$round" $rc
      break
    fi
    hung=$(awk '/^\[ RUN      \]/ {t=$4} /^\[       OK \]|^\[  FAILED  \]|^\[  SKIPPED \]/ {if ($4==t) t=""} END {print t}' "$log.$round")
    if [ -z "$hung" ]; then
      count_gtest "$name" "$log.$round" $rc
      break
    fi
    passed=$((passed + $(grep -caE '^\[       OK \] ' "$log.$round")))
    skipped=$((skipped + $(grep -caE '^\[  SKIPPED \] [A-Za-z]' "$log.$round")))
    for t in $(grep -aE '^\[  FAILED  \] [A-Za-z]' "$log.$round" | awk '{print $4}'); do fail "$name: $t"; done
    fail "$name: $hung hung or ended the program (exit $rc), see $log"
    ended=$(grep -aE '^\[       OK \] |^\[  FAILED  \] [A-Za-z]|^\[  SKIPPED \] [A-Za-z]' "$log.$round" | awk '{print $4}' | tr '\n' ':')
    excluded="${excluded:+$excluded:}$ended$hung"
    round=$((round + 1))
  done
  rm -f "$log".[0-9]
  lap "${name% under Wine}"
}
# Everything one Windows target runs under Wine, in a Wine of its own
# (prefix, server, display, CD-ROM drives): the unit tests, the program's
# classes in-process, the real Velmodex.exe driven from outside (its
# screenshots are build/<target>/e2e-*.png), and the player channels
# against the player doubles. Its counts go to a file.
wine_lane() {
  local target="$1" results="$2"
  passed=0 failed=0 skipped=0 failures=() times=()
  lap_start=$SECONDS
  export WINEPREFIX="$root/build/wineprefix-$target"
  wine_start
  wine_discs_setup
  wine_prepare_gui
  wine_unmanaged
  lap "Wine start $target"
  run_wine_tests "$target unit tests under Wine" "build/$target/tests/unit/unit_tests.exe" "$logs/unit-$target.log" 600
  # The ui tests leave their pictures of the views and dialogs here too.
  mkdir -p "build/$target/ui-shots"
  export VEL_LISTVIEW_SHOT="build/$target/ui-shots/listview.bmp" VEL_SCREENSHOTS="build/$target/ui-shots" \
    VEL_LISTCMDS_SHOT="build/$target/ui-shots/list-commands.bmp" VEL_PLAYER_SHOT="build/$target/ui-shots/player-toolbar.bmp"
  for suite in ui e2e; do
    run_wine_tests "$target $suite tests under Wine" "build/$target/tests/$suite/${suite}_tests.exe" \
      "$logs/$suite-$target.log" 600
  done
  unset VEL_LISTVIEW_SHOT VEL_SCREENSHOTS VEL_LISTCMDS_SHOT VEL_PLAYER_SHOT
  # The program's own files under a system code page other than 932 (Wine
  # takes it from the locale; C.UTF-8 gives 1252 and still UTF-8 file names).
  LC_ALL=C.UTF-8 VEL_EXPECT_CODE_PAGE=1252 run_wine_tests "$target e2e tests under a C locale" "build/$target/tests/e2e/e2e_tests.exe" \
    "$logs/e2e-c-locale-$target.log" 300 'AnyLocale.*'
  for shot in build/"$target"/e2e-*.bmp build/"$target"/ui-shots/*.bmp; do
    [ -f "$shot" ] && convert "$shot" "${shot%.bmp}.png" 2>/dev/null
  done
  run_wine_tests "$target player tests under Wine" "build/$target/bin/player_tests.exe" "$logs/players-$target.log" 600
  wine_stop
  wine_discs_cleanup
  {
    echo "$passed $failed $skipped"
    for f in "${failures[@]}"; do echo "F $f"; done
    for t in "${times[@]}"; do echo "T $t"; done
  } >"$results"
}

# The package check: the Windows package, made from both Windows builds,
# unpacked into a clean Wine prefix of its own and started from there.
package_lane() {
  if python3 scripts/package.py >"$logs/package.log" 2>&1; then
    bash scripts/test-package.sh >>"$logs/package.log" 2>&1
    echo "rc $?" >>"$logs/package.log"
  else
    echo "package.py failed" >>"$logs/package.log"
  fi
}

# The three wait on timers and windows far more than they compute, so they
# run side by side; the two targets' only where each Wine's discs can have
# a tmpfs of their own (else one after the other).
package_lane &
lane_pids=($!)
for target in win64 win32; do
  rm -f "$logs/lane-$target"
  (wine_lane "$target" "$logs/lane-$target") >"$logs/lane-$target.out" 2>&1 &
  if wine_discs_private; then
    lane_pids+=($!)
  else
    wait $!
  fi
done
for pid in "${lane_pids[@]}"; do wait "$pid"; done
for target in win64 win32; do
  results="$logs/lane-$target"
  if [ ! -f "$results" ]; then
    fail "$target tests under Wine ended early (see $logs/lane-$target.out)"
    continue
  fi
  read -r p f s <"$results"
  passed=$((passed + p))
  failed=$((failed + f))
  skipped=$((skipped + s))
  while IFS= read -r line; do
    case "$line" in
      "F "*) failures+=("${line#F }") ;;
      "T "*) times+=("${line#T }") ;;
    esac
  done < <(tail -n +2 "$results")
done
if grep -q '^package.py failed' "$logs/package.log"; then
  fail "making the Windows package (see $logs/package.log)"
else
  p=$(grep -c '^ok: ' "$logs/package.log")
  f=$(grep -c '^FAILED: ' "$logs/package.log")
  passed=$((passed + p))
  failed=$((failed + f))
  while read -r line; do failures+=("package: ${line#FAILED: } (see $logs/package.log)"); done \
    < <(grep '^FAILED: ' "$logs/package.log")
  rc=$(sed -n 's/^rc //p' "$logs/package.log")
  [ "${rc:-1}" -eq 0 ] || [ "$f" -gt 0 ] || fail "package check ended with ${rc:-no status} (see $logs/package.log)"
fi

lap "Wine tests and package (side by side)"
for f in "${failures[@]}"; do echo "FAILED: $f"; done
printf 'times: %s\n' "$(printf '%s, ' "${times[@]}" | sed 's/, $//')"
[ "$skipped" -eq 0 ] || echo "$skipped skipped"
echo "$passed passed, $failed failed"
[ "$failed" -eq 0 ]
