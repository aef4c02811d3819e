#!/bin/bash
# The main job: builds Velmodex.exe and velmodex-cli, prepares a demo
# catalogue folder (settings file, a small music library catalogued into the
# TEMP folder) and starts the program
# under Wine in the Japanese locale. With a desktop (DISPLAY set) the
# program runs until you close it; without one it runs on a virtual
# display for a few seconds, leaves a screenshot and is closed the normal
# way, so that it saves its settings.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
bash "$root/scripts/install-deps.sh"
cmake -S "$root" -B "$root/build/demo" -DVEL_TESTS=OFF -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$root/build/demo" -j"$(nproc)" --target velmodex-cli >/dev/null
cmake -S "$root" -B "$root/build/demo-win64" -DVEL_TESTS=OFF -DCMAKE_BUILD_TYPE=Release \
  -DCMAKE_TOOLCHAIN_FILE="$root/cmake/toolchain-mingw-x86_64.cmake" >/dev/null
cmake --build "$root/build/demo-win64" -j"$(nproc)" --target Velmodex close-velmodex velmodex-cli >/dev/null
cli="$root/build/demo/cli/velmodex-cli"
program="$root/build/demo-win64/src/app/win/Velmodex.exe"
closer="$root/build/demo-win64/tools/close-velmodex.exe"
wincli="$root/build/demo-win64/cli/velmodex-cli.exe"

demo="$root/build/demo-catalogue"
mkdir -p "$demo"
cd "$demo"
if [ ! -f Velmodex.ini ]; then
  "$cli" settings --defaults >/dev/null
  # A window of a useful size instead of the default 200 by 200: the
  # rectangle, tree width and list height at offsets 544, 560 and 564 of
  # the settings record.
  python3 - <<'PY'
import struct
data = bytearray(open("Velmodex.ini", "rb").read())
struct.pack_into("<iiiiii", data, 544, 40, 30, 1040, 730, 240, 330)
open("Velmodex.ini", "wb").write(data)
PY
fi
# The data folder of the settings (relative: "Temp" in this folder).
mkdir -p Temp

export VEL_ROOT="$root"
had_display="${DISPLAY:-}"
if [ -n "$had_display" ]; then VEL_XVFB_PID=keep; fi  # use the desktop, not a virtual display
source "$root/scripts/wine-env.sh"
wine_start
wine_prepare_gui
# A small demo library, catalogued once by the Windows build of the tool so
# that the stored paths are the ones the program sees under Wine.
if ! ls Temp/*.MLF >/dev/null 2>&1; then
  python3 "$root/bench/make-corpus.py" corpus music --files 60 --seed 7 >/dev/null
  wine "$wincli" scan music </dev/null >/dev/null 2>&1 || echo "cataloguing the demo library failed" >&2
  wine "$wincli" lists </dev/null 2>/dev/null | head -3
fi
echo "== Velmodex.exe in $demo"
if [ -n "$had_display" ]; then
  wine "$program"
  wineserver -k >/dev/null 2>&1 || true
else
  wine "$program" </dev/null >/dev/null 2>&1 &
  running=$!
  sleep 6
  import -display "$DISPLAY" -window root "$demo/Velmodex.png"
  echo "screenshot: $demo/Velmodex.png"
  wine "$closer" </dev/null >/dev/null 2>&1 || true
  wait "$running" || true
  VEL_XVFB_PID="${VEL_XVFB_PID}" wine_stop
fi
echo "== $demo/Velmodex.ini as the program left it"
"$cli" settings
