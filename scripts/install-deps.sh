#!/bin/bash
# Installs what building, testing and running need on a Debian 12 machine;
# does nothing when everything is there already.
# Usage: install-deps.sh [native]   (native: only what the native tool needs)
set -euo pipefail

packages=(cmake make g++ python3)
if [ "${1:-all}" != native ]; then
  # fonts-wine has Marlett, the font of the caption buttons that Wine draws;
  # fonts-nanum and fonts-wqy-zenhei the Hangul and the Chinese outside JIS
  # that the Japanese fonts lack (linked to them in scripts/wine-env.sh).
  packages+=(clang clang-format libclang-rt-14-dev googletest
             g++-mingw-w64-x86-64-posix g++-mingw-w64-i686-posix binutils-mingw-w64
             wine wine64 wine32:i386 fonts-wine xvfb xauth fonts-ipafont-gothic fonts-nanum
             fonts-wqy-zenhei locales imagemagick
             fp-utils-3.2.2 python3-chm
             flac vorbis-tools opus-tools)  # the encoders whose files the reader tests read back
fi

missing=()
for p in "${packages[@]}"; do
  dpkg -s "$p" >/dev/null 2>&1 || missing+=("$p")
done

sudo=""
[ "$(id -u)" -eq 0 ] || sudo="sudo"

if [ ${#missing[@]} -gt 0 ]; then
  echo "installing: ${missing[*]}"
  if printf '%s\n' "${missing[@]}" | grep -q ':i386$' && ! dpkg --print-foreign-architectures | grep -qx i386; then
    $sudo dpkg --add-architecture i386
  fi
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
fi

[ "${1:-all}" != native ] || exit 0

# Wine and the tests run in the Japanese locale.
if ! locale -a 2>/dev/null | grep -qi '^ja_JP\.utf-\?8$'; then
  $sudo sed -i 's/^# *ja_JP.UTF-8 UTF-8/ja_JP.UTF-8 UTF-8/' /etc/locale.gen
  grep -q '^ja_JP.UTF-8 UTF-8' /etc/locale.gen || echo 'ja_JP.UTF-8 UTF-8' | $sudo tee -a /etc/locale.gen >/dev/null
  $sudo locale-gen >/dev/null
fi
