#!/bin/bash
# Builds the native target (with sanitizers) and both Windows targets.
# Usage: scripts/build.sh [native|win64|win32|tsan ...]   (default: the first three)
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
jobs="${VEL_JOBS:-$(nproc)}"
targets=("$@")
[ ${#targets[@]} -gt 0 ] || targets=(native win64 win32)

for t in "${targets[@]}"; do
  only=()
  case "$t" in
    native) args=(-DVEL_SANITIZE=ON -DCMAKE_BUILD_TYPE=Debug) ;;
    # The race checks run the unit tests only; nothing else is worth a build.
    tsan) args=(-DVEL_TSAN=ON -DCMAKE_BUILD_TYPE=RelWithDebInfo); only=(--target race_tests) ;;
    win64) args=(-DCMAKE_TOOLCHAIN_FILE="$root/cmake/toolchain-mingw-x86_64.cmake" -DCMAKE_BUILD_TYPE=Release) ;;
    win32) args=(-DCMAKE_TOOLCHAIN_FILE="$root/cmake/toolchain-mingw-i686.cmake" -DCMAKE_BUILD_TYPE=Release) ;;
    *) echo "unknown target $t" >&2; exit 2 ;;
  esac
  cmake -S "$root" -B "$root/build/$t" -DVEL_WERROR=ON "${args[@]}" >/dev/null
  cmake --build "$root/build/$t" -j"$jobs" "${only[@]}"
done
