# Sourced after wine-env.sh: two CD-ROM drives with discs of known labels
# and serials, for the medium search under Wine (the mount manager reads
# drives when the server starts, so this restarts it). The tests find them
# through VEL_WINE_DISCS ("LETTER:LABEL:SERIAL:HOST FOLDER" each); the folder
# link tests find their tree through VEL_WINE_LINKS (a host folder): links
# out of it, back to it and up to the root.
wine_discs_setup() {
  # On a file system no one else writes to: the discs' free size is their
  # file system's, and the identity rule compares it, so it must not move
  # while the tests run (a build disk's does, and so does a tmpfs that a
  # run beside this one writes to). A tmpfs of our own where we may mount
  # one, else the shared one.
  local discs="$WINEPREFIX.discs" letter label serial
  VEL_WINE_DISC_MOUNT=""
  mkdir -p "$discs"
  if [ "$(id -u)" -eq 0 ] && mount -t tmpfs -o size=64m velmo-discs "$discs" 2>/dev/null; then
    VEL_WINE_DISC_MOUNT="$discs"
  elif [ -d /dev/shm ] && [ -w /dev/shm ]; then
    discs="/dev/shm/velmo-wine-discs-$BASHPID"
    mkdir -p "$discs"
  fi
  for spec in "r VELMO_ONE 1234ABCD" "s VELMO_TWO 0BADF00D"; do
    read -r letter label serial <<<"$spec"
    mkdir -p "$discs/$letter"
    printf '%s' "$label" >"$discs/$letter/.windows-label"
    printf '%s' "$serial" >"$discs/$letter/.windows-serial"
    ln -sfn "$discs/$letter" "$WINEPREFIX/dosdevices/$letter:"
    wine reg add 'HKLM\Software\Wine\Drives' /v "$letter:" /d cdrom /f /reg:64 </dev/null >/dev/null 2>&1
  done
  wineserver -k >/dev/null 2>&1
  wineserver -w
  wineserver -p
  wine wineboot </dev/null >/dev/null 2>&1
  # A tree with folder links as the host makes them (Wine makes none of its
  # own): one to a folder outside the tree, one back to the tree's top.
  mkdir -p "$discs/links/tree/a" "$discs/links/album"
  printf 'x' >"$discs/links/tree/a/own.mp3"
  printf 'x' >"$discs/links/album/linked.mp3"
  ln -sfn "$discs/links/album" "$discs/links/tree/music"
  ln -sfn "$discs/links/tree" "$discs/links/tree/a/up"
  # As a Wine prefix in the home folder has it: a drive link to the root.
  ln -sfn / "$discs/links/tree/a/root"
  export VEL_WINE_LINKS="$discs/links"
  VEL_WINE_DISC_FOLDER="$discs"
  export VEL_WINE_DISCS="R:VELMO_ONE:1234ABCD:$discs/r S:VELMO_TWO:0BADF00D:$discs/s"
}

wine_discs_cleanup() {
  if [ -n "${VEL_WINE_DISC_MOUNT:-}" ]; then
    umount "$VEL_WINE_DISC_MOUNT" 2>/dev/null
    VEL_WINE_DISC_MOUNT=""
  fi
  case "${VEL_WINE_DISC_FOLDER:-}" in
    /dev/shm/velmo-wine-discs-*) rm -rf "$VEL_WINE_DISC_FOLDER" ;;
  esac
}

# Whether wine_discs_setup can give the discs a tmpfs of their own here;
# without one, runs side by side would move each other's free size.
wine_discs_private() {
  local probe
  [ "$(id -u)" -eq 0 ] || return 1
  probe=$(mktemp -d) || return 1
  if mount -t tmpfs -o size=1m velmo-probe "$probe" 2>/dev/null; then
    umount "$probe"
    rmdir "$probe"
    return 0
  fi
  rmdir "$probe"
  return 1
}
