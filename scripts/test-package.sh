#!/bin/bash
# Checks the Windows package the way a new user meets it: unpacks
# build/Velmorandine-<version>.zip into a clean Wine prefix, checks that every
# file is there, starts both builds' Velmodex.exe from their folders (the
# first-start messages, the main window, the about box with the version, the
# settings file at the end; then again without any message box), asks both
# velmodex-cli.exe for their version and lets them catalogue a song whose
# genre comes from the packaged genres.txt. Prints what it checks; exit status 0 when all of it holds.
set -uo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
version=$(sed -n 's/.*"Velmorandine Ver\([0-9.]*\) (beta)".*/\1/p' "$root/src/res/Dialogs.rc")
zip="$root/build/Velmorandine-$version.zip"
checker="$root/build/win64/tests/package/package_check.exe"
work="$root/build/package-test"

status=0
check() {  # check WHAT COMMAND...: runs the command, reports it
  local what="$1"
  shift
  if "$@"; then echo "ok: $what"; else echo "FAILED: $what"; status=1; fi
}

[ -f "$zip" ] || { echo "FAILED: no package $zip"; exit 1; }
[ -f "$checker" ] || { echo "FAILED: no $checker"; exit 1; }

rm -rf "$work"
mkdir -p "$work"
export VEL_ROOT="$root" WINEPREFIX="$work/prefix"
source "$root/scripts/wine-env.sh"
trap 'wine_stop; rm -rf "$work"' EXIT
wine_start

top="Velmorandine-$version"
python3 -m zipfile -e "$zip" "$WINEPREFIX/drive_c/"
unpacked="$WINEPREFIX/drive_c/$top"
check "README.txt in code page 932 with CR LF" python3 - "$unpacked/README.txt" <<'PY'
import sys
data = open(sys.argv[1], "rb").read()
text = data.decode("cp932")
sys.exit(0 if "アンインストール" in text and data.count(b"\r\n") == data.count(b"\n") > 0 else 1)
PY
for folder in x86 x64; do
  for name in Velmodex.exe velmodex.CHM velmodex-cli.exe genres.txt; do
    check "$folder/$name" test -s "$unpacked/$folder/$name"
  done
  check "$folder/Temp/" test -d "$unpacked/$folder/Temp"
done

# A song of genre code 17 without a genre name, with a Japanese title in
# code page 932: the catalogue gets the name from genres.txt.
song_folder="$work/song"
mkdir -p "$song_folder"
python3 - "$song_folder/01.mp3" <<'PY'
import sys
frame = b"\xff\xfb\x90\x00" + bytes(413)  # MPEG-1 Layer III, 128 kbit/s, 44.1 kHz
tag = b"TAG" + "テスト曲".encode("cp932").ljust(30, b"\0") + b"Artist".ljust(30, b"\0")
tag += b"Album".ljust(30, b"\0") + b"2004" + b"ID3v1.0 comment of 30 bytes..." + bytes([17])
assert len(tag) == 128
open(sys.argv[1], "wb").write(frame * 20 + tag)
PY

# The tool's answer is shown, then looked at.
answers() {  # answers PATTERN COMMAND...
  local pattern="$1" out
  shift
  out=$("$@" </dev/null 2>&1)
  echo "$out"
  grep -q -- "$pattern" <<<"$out"
}
catalogues() {  # catalogues TOOL: scans the song, finds it by genre name
  wine "$1" scan -q "Z:${song_folder//\//\\}" </dev/null >/dev/null 2>&1 &&
    answers '"genre": "Rock"' wine "$1" search Rock --field 5
}

for folder in x86 x64; do
  echo "== $folder"
  check "$folder Velmodex.exe: first start, about box, end, second start without a message" \
    wine "$checker" "C:\\$top\\$folder\\Velmodex.exe" "Velmorandine Ver$version (beta)" </dev/null
  # The tool reads the settings and genres.txt of the current folder.
  cd "$unpacked/$folder" || exit 1
  check "$folder velmodex-cli.exe --version" answers "Ver$version" wine ./velmodex-cli.exe --version
  check "$folder velmodex-cli.exe catalogues with the genres of genres.txt" catalogues ./velmodex-cli.exe
done
cd "$root"
exit $status
