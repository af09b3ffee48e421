#!/usr/bin/env bash
# larder-book search over a shelf of books against grep -r -F -l -a -f FORMS
# over the same files with the same forms (each term's three forms, one a
# line), and against the loop of one search per book folder, side by side
# in one run. Two shelves: 1,000 copies of the sample book (its ISSUE,
# LOGO.2 and documents) and 250 copies of the largest book the format
# allows (32,767 records, 4 MiB); for each a word no page holds and a word
# on many pages. Output goes to a file: GNU grep stops the whole run at its
# first match when its output is /dev/null. grep -l still stops reading each
# file at its first match, so for a common word it reads the first block of
# each book, while the search reads every book whole to list every page.
# A ratio below 1 means the search took less time than grep.
set -euo pipefail
build=${LARDER_BUILD:?set LARDER_BUILD to the build folder}
tool="$build/bin/larder-book"
runs=${RUNS:-5}
small_copies=${SMALL_COPIES:-1000}
large_copies=${LARGE_COPIES:-250}
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export LC_ALL=C  # grep at its fastest: bytes, no multibyte checks

"$tool" build "$here/../books/sample/cookbook.book" "$work/sample" >/dev/null
mkdir -p "$work/largest"
"$build/bin/search_scan" make-book "$work/largest"
rm -f "$work"/largest/*.terms "$work"/largest/*.forms
rm -f "$work/sample/.larder-book-files"

make_shelf() {  # shelf book copies
  mkdir -p "$work/$1"
  for ((i = 0; i < $3; i++)); do cp -r "$work/$2" "$work/$1/$(printf 'book%04d' "$i")"; done
}
make_shelf small sample "$small_copies"
make_shelf large largest "$large_copies"
cat "$work"/small/*/* "$work"/large/*/* >/dev/null  # in the page cache for all

# The three forms of a typed word, as the search looks for them.
forms() {
  local upper lower
  upper=$(printf '%s' "$1" | tr a-z A-Z)
  lower=$(printf '%s' "$1" | tr A-Z a-z)
  printf '%s\n%s\n%s\n' "$upper" "$lower" "${upper:0:1}${lower:1}"
}

# Mean wall time of one run of the command, in milliseconds (output to a file).
per_run_ms() {
  local start end
  start=$(date +%s%N)
  for ((i = 0; i < runs; i++)); do "$@" >"$work/out" 2>/dev/null || true; done
  end=$(date +%s%N)
  awk -v t=$((end - start)) -v n="$runs" 'BEGIN { printf "%.1f", t / n / 1e6 }'
}

one_per_folder() {  # shelf word
  for d in "$work/$1"/*/; do "$tool" search "$d" "$2"; done
}

printf '%-7s %-8s %7s %8s %9s %10s %9s %9s %8s %8s\n' \
  shelf word hits grep_ms grep_c_ms search_ms loop_ms vs_grep vs_grepc vs_loop
for case in "small saffron" "small butter" "large saffron" "large flour"; do
  set -- $case
  forms "$2" >"$work/forms"
  hits=$("$tool" search -r "$work/$1" "$2" | wc -l)
  grep_ms=$(per_run_ms grep -r -F -l -a -f "$work/forms" "$work/$1")
  grepc_ms=$(per_run_ms grep -r -F -c -a -f "$work/forms" "$work/$1")
  search_ms=$(per_run_ms "$tool" search -r "$work/$1" "$2")
  loop_ms=$(RUNS=1 per_run_ms one_per_folder "$1" "$2")
  awk -v s="$1" -v w="$2" -v h="$hits" -v g="$grep_ms" -v c="$grepc_ms" -v t="$search_ms" \
    -v l="$loop_ms" 'BEGIN {
    printf "%-7s %-8s %7d %8.1f %9.1f %10.1f %9.1f %9.2f %8.2f %8.3f\n",
      s, w, h, g, c, t, l, t / g, t / c, t / l }'
done
echo "grep_ms: grep -r -F -l -a -f FORMS; grep_c_ms: the same with -c (reads every file whole)"
echo "search_ms: larder-book search -r SHELF WORD; loop_ms: one larder-book search per folder"
echo "vs_*: search_ms over the other; cores: $(nproc), load: $(cut -d' ' -f1-3 /proc/loadavg)"
