# Sourced by the scripts that run programs under Wine: a private 64-bit
# prefix (with the 32-bit loader for the i686 build), Japanese locale, no
# Mono or Gecko installer, quiet logs.
: "${VEL_ROOT:=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)}"
export WINEPREFIX="${WINEPREFIX:-$VEL_ROOT/build/wineprefix}"
export WINEARCH=win64
export WINEDEBUG=-all
export LC_ALL=ja_JP.UTF-8
export WINEDLLOVERRIDES="mscoree=;mshtml="

# Creates the prefix on first use, then starts a persistent wineserver and
# warms it up so that services started by the first Wine process do not hold
# the pipes of the test runner open.
wine_start() {
  display_start
  if [ ! -f "$WINEPREFIX/system.reg" ]; then
    mkdir -p "$WINEPREFIX"
    wineboot -i </dev/null >/dev/null 2>&1
    wineserver -w
  fi
  # A prefix made before Wine's own fonts were installed lacks Marlett, the
  # font of the caption buttons (they show as "0 1 r" without it).
  local fonts="$WINEPREFIX/drive_c/windows/Fonts"
  if [ -f /usr/share/wine/fonts/marlett.ttf ] && [ -d "$fonts" ] && [ ! -f "$fonts/marlett.ttf" ]; then
    cp /usr/share/wine/fonts/marlett.ttf "$fonts/"
  fi
  wineserver -p
  wine wineboot </dev/null >/dev/null 2>&1
}

wine_stop() {
  wineserver -k >/dev/null 2>&1 || true
  display_stop
}

# A virtual display of our own on a free number the server picks itself
# (runs side by side cannot pick the same), so that windows, message boxes
# and screenshots work without a desktop and never land on another run's
# server. The server writes its number when it accepts connections; on a
# fresh machine its first start takes a while, and a Wine desktop started
# before that has no display for good.
display_start() {
  [ -n "${VEL_XVFB_PID:-}" ] && return 0
  local number tries
  number=$(mktemp)
  Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$number" >/dev/null 2>&1 &
  VEL_XVFB_PID=$!
  for tries in $(seq 1 300); do
    [ -s "$number" ] && break
    kill -0 "$VEL_XVFB_PID" 2>/dev/null || break
    sleep 0.1
  done
  local n
  n=$(tr -dc '0-9' <"$number")
  rm -f "$number"
  if [ -n "$n" ] && kill -0 "$VEL_XVFB_PID" 2>/dev/null; then
    export DISPLAY=":$n" VEL_XVFB_PID
    return 0
  fi
  kill "$VEL_XVFB_PID" 2>/dev/null
  VEL_XVFB_PID=""
  echo "no virtual display: Xvfb did not start" >&2
  return 1
}

display_stop() {
  if [ -n "${VEL_XVFB_PID:-}" ]; then
    kill "$VEL_XVFB_PID" 2>/dev/null
    wait "$VEL_XVFB_PID" 2>/dev/null
    VEL_XVFB_PID=""
  fi
}

# For the program's windows: Wine draws the title bars itself (there is no
# window manager on the virtual display), and the Japanese fonts the
# program asks for are the installed IPA Gothic fonts. IPA Gothic has no
# Hangul and lacks letters of Greek and Cyrillic and the Chinese
# characters outside JIS: the system's font links give the fonts the glyphs
# of Nanum Gothic, DejaVu Sans and WenQuanYi Zen Hei for the characters
# they lack, as Windows links its fonts to others. (Wine 8 draws no
# character beyond the first 65,536, such as an emoji, from any font.)
wine_prepare_gui() {
  local reg="$WINEPREFIX/velmodex-gui.reg"
  # A link is a list of strings (REG_MULTI_SZ) "file,face", then the list's
  # end, in UTF-16 bytes.
  local link face
  link="hex(7):$(printf 'NanumGothic.ttf,NanumGothic\0DejaVuSans.ttf,DejaVu Sans\0wqy-zenhei.ttc,WenQuanYi Zen Hei' |
    iconv -f UTF-8 -t UTF-16LE |
    od -An -v -tx1 | tr -s ' \n' ',' | sed 's/^,//; s/,$//'),00,00,00,00"
  {
    printf 'Windows Registry Editor Version 5.00\r\n\r\n'
    printf '[HKEY_CURRENT_USER\\Software\\Wine\\X11 Driver]\r\n"Decorated"="N"\r\n\r\n'
    printf '[HKEY_CURRENT_USER\\Software\\Wine\\Fonts\\Replacements]\r\n'
    printf '"ＭＳ Ｐゴシック"="IPAPGothic"\r\n"ＭＳ ゴシック"="IPAGothic"\r\n"MS UI Gothic"="IPAPGothic"\r\n'
    printf '"MS Shell Dlg"="IPAPGothic"\r\n"MS Shell Dlg 2"="IPAPGothic"\r\n\r\n'
    # Under a double-byte code page every font falls back on the links of
    # Microsoft Sans Serif (Wine's default names fonts that are not here);
    # the IPA fonts by their own (Japanese) names for any code page.
    printf '[HKEY_LOCAL_MACHINE\\Software\\Microsoft\\Windows NT\\CurrentVersion\\FontLink\\SystemLink]\r\n'
    for face in 'Microsoft Sans Serif' 'IPAゴシック' 'IPA Pゴシック'; do
      printf '"%s"=%s\r\n' "$face" "$link"
    done
  } | iconv -f UTF-8 -t UTF-16 >"$reg"
  wine regedit /S "$reg" </dev/null >/dev/null 2>&1
}

# For the tests: on the virtual display no window manager runs, and a
# managed window that hides waits two seconds for one, at every dialog and
# message box that closes. Unmanaged, Wine places the windows itself. (The
# demo stays managed: on a desktop a window manager does run.)
wine_unmanaged() {
  local reg="$WINEPREFIX/velmodex-unmanaged.reg"
  {
    printf 'Windows Registry Editor Version 5.00\r\n\r\n'
    printf '[HKEY_CURRENT_USER\\Software\\Wine\\X11 Driver]\r\n"Managed"="N"\r\n\r\n'
  } | iconv -f UTF-8 -t UTF-16 >"$reg"
  wine regedit /S "$reg" </dev/null >/dev/null 2>&1
}
