# Bash completion for larder: its options, the folder given to --print-to,
# and folders (a book, or a shelf of books) as the one argument.
_larder() {
  local cur=${COMP_WORDS[COMP_CWORD]} prev=${COMP_WORDS[COMP_CWORD - 1]}
  COMPREPLY=()
  compopt -o filenames 2>/dev/null || true
  # --print-to=FOLDER comes as three words: the option, "=", the folder.
  if [[ $prev == = && ${COMP_WORDS[COMP_CWORD - 2]} == --print-to ]] || [[ $prev == --print-to ]]; then
    mapfile -t COMPREPLY < <(compgen -d -- "$cur")
    return
  fi
  if [[ $cur == -* ]]; then
    compopt +o filenames 2>/dev/null || true
    mapfile -t COMPREPLY < <(compgen -W "--print-to= --help -h --version" -- "$cur")
    if [[ ${COMPREPLY[0]:-} == *= ]]; then compopt -o nospace 2>/dev/null || true; fi
    return
  fi
  mapfile -t COMPREPLY < <(compgen -d -- "$cur")
}
complete -F _larder larder
