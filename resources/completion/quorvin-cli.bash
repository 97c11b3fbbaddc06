# bash completion for quorvin-cli
# Installed as share/bash-completion/completions/quorvin-cli, where
# bash-completion loads it the first time quorvin-cli is completed.

# Paths: files and folders, with bash-completion's own helper when it is there
# (it knows ~ and quoting), otherwise with compgen alone.
_quorvin_cli_paths() {
  if declare -F _filedir >/dev/null; then
    _filedir
  else
    compopt -o filenames 2>/dev/null
    local IFS=$'\n'
    COMPREPLY=($(compgen -f -- "$1"))
  fi
}

_quorvin_cli() {
  local cur=${COMP_WORDS[COMP_CWORD]}
  local prev=${COMP_WORDS[COMP_CWORD - 1]}
  COMPREPLY=()
  if ((COMP_CWORD == 1)); then
    COMPREPLY=($(compgen -W 'recalc keys verify eval total print --help' -- "$cur"))
    return
  fi

  local command=${COMP_WORDS[1]} options
  case $command in
  recalc) options='--decimal -o --help' ;;
  keys) options='--decimal --tax --help' ;;
  verify) options='--decimal --tax --help' ;;
  eval) options='--help' ;;
  total) options='--left --right --help' ;;
  print) options='-o --title --no-memo --no-commands --row-numbers --top --left
                  --spacing --scale --paper --landscape --help' ;;
  *) return ;;
  esac

  # After "--" every word is KEYS or a path, whatever it begins with.
  local i ended=
  for ((i = 2; i < COMP_CWORD; i++)); do
    [[ ${COMP_WORDS[i]} == -- ]] && ended=1 && break
  done

  if [[ -z $ended ]]; then
    case $prev in
    --paper)
      COMPREPLY=($(compgen -W 'A4 A3 B5 Letter' -- "$cur"))
      return
      ;;
    --spacing)
      COMPREPLY=($(compgen -W '11 12 13 14 15' -- "$cur"))
      return
      ;;
    # Free values: a decimal-processing code, a tax rate, a title, lengths, a scale, a memo word.
    --decimal | --tax | --title | --top | --left | --right | --scale)
      return
      ;;
    -o)
      _quorvin_cli_paths "$cur"
      return
      ;;
    esac
    if [[ $cur == -* ]]; then
      COMPREPLY=($(compgen -W "$options" -- "$cur"))
      return
    fi
  fi

  case $command in
  keys | eval) ;; # KEYS and FORMULA are typed, not chosen
  *) _quorvin_cli_paths "$cur" ;;
  esac
}

complete -F _quorvin_cli quorvin-cli
