# bash completion for velmodex-cli, made by velmodex-cli --generate bash from its usage text.
_velmodex_cli() {
  local cur="${COMP_WORDS[COMP_CWORD]}"
  local commands="settings dump refs inspect scan lists recheck check search csv m3u old favourites play"
  local global="--help -h --version --settings --drives --generate"
  local command="" i
  for ((i = 1; i < COMP_CWORD; i++)); do
    case "${COMP_WORDS[i]}" in
      --settings|--drives|--generate) ((i++)) ;;
      -*) ;;
      *) command="${COMP_WORDS[i]}"; break ;;
    esac
  done
  if [[ -z "$command" ]]; then
    if [[ "$cur" == -* ]]; then
      COMPREPLY=($(compgen -W "$global" -- "$cur"))
    else
      COMPREPLY=($(compgen -W "$commands" -- "$cur"))
    fi
    return
  fi
  local options=""
  case "$command" in
    settings) options="--force --help" ;;
    dump) options="--help" ;;
    refs) options="--help" ;;
    inspect) options="--help" ;;
    scan) options="--again -q --help" ;;
    lists) options="--help" ;;
    recheck) options="--force -q --help" ;;
    check) options="--help" ;;
    search) options="--field --help" ;;
    csv) options="--fields --header --utf8 --help" ;;
    m3u) options="--search --field --host-paths --help" ;;
    old) options="--help" ;;
    favourites) options="--count --days --weeks --months --help" ;;
    play) options="--search --field --add --host-paths --help" ;;
  esac
  if [[ "$cur" == -* ]]; then
    COMPREPLY=($(compgen -W "$options" -- "$cur"))
  else
    COMPREPLY=($(compgen -f -- "$cur"))
  fi
}
complete -o filenames -F _velmodex_cli velmodex-cli
