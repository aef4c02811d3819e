#!/bin/bash
# The main job: builds Velmodex.exe and velmodex-cli, prepares a demo
# catalogue folder (settings file; two media catalogued into the TEMP
# folder: a Japanese music library on the fixed disk and a small one on a
# CD-ROM in drive D:) and starts the program under Wine in the Japanese
# locale. With a desktop (DISPLAY set) the
# program runs until you close it; without one it runs on a virtual
# display for a few seconds, leaves a screenshot and is closed the normal
# way, so that it saves its settings.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
bash "$root/scripts/install-deps.sh"
cmake -S "$root" -B "$root/build/demo" -DVEL_TESTS=OFF -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$root/build/demo" -j"${VEL_JOBS:-$(nproc)}" --target velmodex-cli >/dev/null
cmake -S "$root" -B "$root/build/demo-win64" -DVEL_TESTS=OFF -DCMAKE_BUILD_TYPE=Release \
  -DCMAKE_TOOLCHAIN_FILE="$root/cmake/toolchain-mingw-x86_64.cmake" >/dev/null
cmake --build "$root/build/demo-win64" -j"${VEL_JOBS:-$(nproc)}" --target Velmodex close-velmodex prepare-demo velmodex-cli >/dev/null
cli="$root/build/demo/cli/velmodex-cli"
program="$root/build/demo-win64/src/app/win/Velmodex.exe"
closer="$root/build/demo-win64/tools/close-velmodex.exe"
preparer="$root/build/demo-win64/tools/prepare-demo.exe"
wincli="$root/build/demo-win64/cli/velmodex-cli.exe"

# Every run starts from the same demo catalogue.
demo="$root/build/demo-catalogue"
rm -rf "$demo"
mkdir -p "$demo"
cd "$demo"
"$cli" settings --defaults >/dev/null
# A window of a useful size instead of the default 200 by 200: the
# rectangle, tree width and list height at offsets 544, 560 and 564 of
# the settings record.
python3 - <<'PY2'
import struct
data = bytearray(open("Velmodex.ini", "rb").read())
struct.pack_into("<iiiiii", data, 544, 40, 30, 1040, 730, 240, 330)
open("Velmodex.ini", "wb").write(data)
PY2
# The data folder of the settings (relative: "Temp" in this folder).
mkdir -p Temp

export VEL_ROOT="$root"
# A prefix of the demo's own: its CD-ROM drive stays out of the tests' prefix.
export WINEPREFIX="$root/build/demo-wineprefix"
had_display="${DISPLAY:-}"
if [ -n "$had_display" ]; then VEL_XVFB_PID=keep; fi  # use the desktop, not a virtual display
source "$root/scripts/wine-env.sh"
wine_start
wine_prepare_gui
# Two media: a library on the fixed disk, and a small one on a CD-ROM in
# drive D: with its label and serial number (the mount manager reads the
# drive when the server starts).
python3 "$root/bench/make-corpus.py" library ミュージック --files 60 --seed 0
python3 "$root/bench/make-corpus.py" library disc --files 10 --seed 6
printf 'BEST_2003' >disc/.windows-label
printf '3C5A19E2' >disc/.windows-serial
ln -sfn "$demo/disc" "$WINEPREFIX/dosdevices/d:"
wine reg add 'HKLM\Software\Wine\Drives' /v d: /d cdrom /f /reg:64 </dev/null >/dev/null 2>&1
wineserver -k >/dev/null 2>&1
wineserver -w
wine_start
# Catalogued by the Windows build of the tool, so that the stored paths
# and volumes are the ones the program sees under Wine.
for medium in ミュージック 'D:\'; do
  wine "$wincli" scan -q "$medium" </dev/null >/dev/null 2>&1 || echo "cataloguing $medium failed" >&2
done
wine "$wincli" lists </dev/null 2>/dev/null
# A returning user's state: one session has been played already (its
# first-start messages answered, the first list opened at its first album),
# and has left the tree's placement and the views' rows behind.
wine "$program" </dev/null >/dev/null 2>&1 &
first=$!
if ! wine "$preparer" first </dev/null; then
  echo "preparing the returning user's state failed" >&2
  wine "$closer" </dev/null >/dev/null 2>&1 || true
fi
wait "$first" || true
echo "== Velmodex.exe in $demo"
wine "$program" </dev/null >/dev/null 2>&1 &
running=$!
wine "$preparer" show </dev/null || true
if [ -n "$had_display" ]; then
  wait "$running" || true
  wineserver -k >/dev/null 2>&1 || true
else
  sleep 2
  import -display "$DISPLAY" -window root "$demo/Velmodex.png"
  # The README's picture: the window alone (its rectangle in the settings).
  convert "$demo/Velmodex.png" -crop 1000x700+40+30 +repage -strip -define png:exclude-chunks=date,time "$root/docs/demo.png"
  echo "screenshot: $demo/Velmodex.png, the window in docs/demo.png"
  wine "$closer" </dev/null >/dev/null 2>&1 || true
  wait "$running" || true
  VEL_XVFB_PID="${VEL_XVFB_PID}" wine_stop
fi
echo "== $demo/Velmodex.ini as the program left it"
"$cli" settings
