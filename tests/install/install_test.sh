#!/usr/bin/env bash
# `cmake --install` into a scratch folder (DESTDIR, prefix /usr), then what
# was installed is used as a person would: the programs, the sample book,
# the man pages, the completion and the documentation.
set -euo pipefail
build=$1
root=$(mktemp -d "${TMPDIR:-/tmp}/larder-install.XXXXXX")
trap 'rm -rf "$root"' EXIT
fail() {
  echo "install_test: $*" >&2
  exit 1
}

DESTDIR=$root cmake --install "$build" --prefix /usr >/dev/null
usr=$root/usr

# --version in the GNU form: the name and version, the copyright, the licence.
for program in larder larder-book; do
  version=$("$usr/bin/$program" --version) || fail "$program --version failed"
  expected="$program 0.1.0
Copyright (C) 2026 the Larder developers.
License: MIT (Expat) <https://opensource.org/license/mit>.
This is free software: you are free to change and redistribute it.
There is NO WARRANTY, to the extent permitted by law."
  [ "$version" = "$expected" ] || fail "$program --version: $version"
done
"$usr/bin/larder-book" check "$usr/share/larder/sample" || fail "the installed sample book has problems"
[ ! -e "$usr/share/larder/sample/BOOKMARK" ] || fail "a bookmark was installed with the sample book"

# Each page formats without a warning and has its sections.
for page in man1/larder.1 man1/larder-book.1 man5/larder-book.5; do
  file=$usr/share/man/$page.gz
  [ -f "$file" ] || fail "no man page $page"
  text=$(MANWIDTH=80 LC_ALL=C.UTF-8 man --warnings -l "$file" 2>"$root/warnings") ||
    fail "man -l $page failed"
  [ ! -s "$root/warnings" ] || fail "man warns about $page: $(cat "$root/warnings")"
  for section in NAME DESCRIPTION "SEE ALSO"; do
    grep -q "^$section" <<<"$text" || fail "$page has no $section"
  done
done
reader=$(MANWIDTH=80 man -l "$usr/share/man/man1/larder.1.gz" 2>/dev/null)
for word in --print-to PgDn PgUp Esc Backspace Home End Enter F1 F2 F3 F4 F6 F8 "Please ready the printer" \
  "write protect tab" TERM NO_COLOR LANG LPDEST PRINTER LARDER_PRINT_TO "EXIT STATUS" EXAMPLES shelf; do
  grep -qF -- "$word" <<<"$reader" || fail "larder(1) does not mention $word"
done
# What larder(1) must answer: the answers' defaults, dropped type-ahead,
# what a printout holds, the search field's keys, the characters' locale,
# the size notice, and copying the sample first.
for phrase in "any key but N leaves one" "any other key starts from the beginning" \
  "are dropped" 'is printed as "*"' "sheets of 66 lines" "takes back the last one" LC_CTYPE \
  "End or Ctrl-C leaves" "cp -r /usr/share/larder/sample" "printing failed"; do
  grep -qF -- "$phrase" <<<"$(tr -s ' \n' ' ' <<<"$reader")" || fail "larder(1) does not say: $phrase"
done
format=$(MANWIDTH=80 man -l "$usr/share/man/man5/larder-book.5.gz" 2>/dev/null)
for section in LIMITS "ERRORS AND WARNINGS"; do
  grep -q "^$section" <<<"$format" || fail "larder-book(5) has no $section"
done
tool=$(MANWIDTH=80 man -l "$usr/share/man/man1/larder-book.1.gz" 2>/dev/null)
grep -qF /usr/share/doc/larder/examples/cookbook.book <<<"$tool" ||
  fail "larder-book(1) does not say where cookbook.book is installed"
for command in build check dump pages search export; do
  grep -q "^       $command" <<<"$tool" || fail "larder-book(1) does not describe $command"
done

# The completions: larder-book's commands, and folders after one; larder's
# options, and folders for a book and for --print-to.
mkdir -p "$root/work/soups"
(
  cd "$root/work"
  source "$usr/share/bash-completion/completions/larder-book"
  complete -p larder-book >/dev/null
  COMP_WORDS=(larder-book ch) COMP_CWORD=1
  _larder_book
  [ "${COMPREPLY[*]}" = check ] || fail "completing 'ch': ${COMPREPLY[*]}"
  COMP_WORDS=(larder-book check so) COMP_CWORD=2
  _larder_book
  [ "${COMPREPLY[*]}" = soups ] || fail "completing a folder: ${COMPREPLY[*]}"
  COMP_WORDS=(larder-book search soups --reci) COMP_CWORD=3
  _larder_book
  [ "${COMPREPLY[*]}" = --recipes ] || fail "completing an option: ${COMPREPLY[*]}"
  touch notes.txt
  source "$usr/share/bash-completion/completions/larder"
  complete -p larder >/dev/null
  COMP_WORDS=(larder --pr) COMP_CWORD=1
  _larder
  [ "${COMPREPLY[*]}" = --print-to= ] || fail "completing larder --pr: ${COMPREPLY[*]}"
  COMP_WORDS=(larder "") COMP_CWORD=1
  _larder
  [ "${COMPREPLY[*]}" = soups ] || fail "completing larder's folder: ${COMPREPLY[*]}"
  COMP_WORDS=(larder --print-to = s) COMP_CWORD=3
  _larder
  [ "${COMPREPLY[*]}" = soups ] || fail "completing --print-to's folder: ${COMPREPLY[*]}"
)

for doc in README book-format.md copyright changelog.gz examples/cookbook.book; do
  [ -f "$usr/share/doc/larder/$doc" ] || fail "no $doc in the documentation"
done
# The users' README, which says to copy the sample before reading it.
grep -qF "cp -r /usr/share/larder/sample" "$usr/share/doc/larder/README" ||
  fail "the installed README does not say to copy the sample"
