# Bash completion for larder-book: its commands, their options, and folders
# (books) or files where a command takes them.
_larder_book() {
  local cur=${COMP_WORDS[COMP_CWORD]} prev=${COMP_WORDS[COMP_CWORD - 1]}
  local command=${COMP_WORDS[1]:-}
  COMPREPLY=()
  if ((COMP_CWORD == 1)); then
    mapfile -t COMPREPLY < <(compgen -W "build check dump pages search export --help --version" -- "$cur")
    return
  fi
  if [[ $cur == -* ]]; then
    local options="--help"
    case $command in
      build | check) options+=" --strict" ;;
      dump) options+=" -o --output" ;;
      search) options+=" -r --recursive --recipes" ;;
      export) options+=" --html --text" ;;
    esac
    mapfile -t COMPREPLY < <(compgen -W "$options" -- "$cur")
    return
  fi
  case $command in
    build)
      # The source file, then the folder to build into.
      if ((COMP_CWORD == 2)); then
        compopt -o filenames 2>/dev/null || true
        mapfile -t COMPREPLY < <(compgen -f -- "$cur")
        return
      fi
      ;;
    dump)
      if [[ $prev == -o || $prev == --output ]]; then
        compopt -o filenames 2>/dev/null || true
        mapfile -t COMPREPLY < <(compgen -f -- "$cur")
        return
      fi
      ;;
    search) ;;  # folders, then the text to search for
    export)
      # The book's folder, then the site's folder or the text file.
      local words=0 i
      for ((i = 2; i < COMP_CWORD; i++)); do [[ ${COMP_WORDS[i]} == -* ]] || ((words++)); done
      if ((words == 1)); then
        compopt -o filenames 2>/dev/null || true
        mapfile -t COMPREPLY < <(compgen -f -- "$cur")
        return
      fi
      ;;
    check | pages) ;;
    *) return ;;
  esac
  compopt -o filenames 2>/dev/null || true
  mapfile -t COMPREPLY < <(compgen -d -- "$cur")
}
complete -F _larder_book larder-book
