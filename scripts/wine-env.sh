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
  if [ ! -f "$WINEPREFIX/system.reg" ]; then
    mkdir -p "$WINEPREFIX"
    wineboot -i </dev/null >/dev/null 2>&1
    wineserver -w
  fi
  wineserver -p
  wine wineboot </dev/null >/dev/null 2>&1
}

wine_stop() {
  wineserver -k >/dev/null 2>&1 || true
}
