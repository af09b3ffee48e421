#!/usr/bin/env bash
# The reader and the book tool against their peers, side by side in one run,
# each pair pinned to the same cores (taskset) and run alternately, RUNS
# times; each line gives the median times and the ratio of each run's pair
# as min/median/max. On one core (CORES1, default 0) and on five (CORES5,
# default 0-4):
#   - search -r over 250 books of 4 MiB for a common word, against
#     rg -a -c -F and grep -r -a -c -F with the same three forms (both read
#     every file whole, as the search must); and over 1,000 copies of the
#     sample book for a word no page holds, against rg -a -l -F;
#   - the shelf of 1,000 books, from exec to its first screen, against the
#     reader opening one book and against less on a small file;
#   - opening a document of DOC_MIB MiB (default 192) in the viewer, against
#     less opening it with :e, to the last byte of the first window;
#   - export --html of the largest book the format allows against its
#     export --text.
# With BEFORE set to another build folder, that build's programs run beside
# LARDER_BUILD's in the same alternation, as a third column.
set -euo pipefail
build=$(cd "${LARDER_BUILD:?set LARDER_BUILD to the build folder}" && pwd)
before=${BEFORE:+$(cd "$BEFORE" && pwd)}
here=$(cd "$(dirname "$0")" && pwd)
runs=${RUNS:-15}
cores1=${CORES1:-0}
cores5=${CORES5:-0-4}
doc_mib=${DOC_MIB:-192}
command -v rg >/dev/null || { echo "peers: rg is missing (scripts/bootstrap installs ripgrep)" >&2; exit 1; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export LC_ALL=C
unset LESS LESSOPEN LESSCLOSE
export LESSHISTFILE=-

# Milliseconds of one run of the command, output to a file (GNU grep
# writing to /dev/null stops at its first match).
ms() {
  local start end
  start=$(date +%s%N)
  "$@" >"$work/out" 2>/dev/null || true
  end=$(date +%s%N)
  awk -v t=$((end - start)) 'BEGIN { printf "%.3f\n", t / 1e6 }'
}
probe() { python3 "$here/pty_probe.py" "$@"; }
field() { sed -n "s/.* \?$1=\([^ ]*\).*/\1/p" <<<"$2"; }
median() { sort -g | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }
# min/median/max of the ratios a[i] / b[i] of two files of one figure a line.
ratios() {
  paste "$1" "$2" | awk '$2 > 0 { print $1 / $2 }' | sort -g |
    awk '{ v[NR] = $1 } END { m = (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2
           printf "%.2f/%.2f/%.2f", v[1], m, v[NR] }'
}

# One figure: NAME, then the commands as strings, the first being Larder's:
# each run times every command once, in turn, the start rotating.
# Prints the medians and the first command's ratios to each other.
compare() {
  local name=$1
  shift
  local cmds=("$@") n=$# i r k
  for ((k = 0; k < n; k++)); do : >"$work/t$k"; done
  for ((r = 0; r < runs; r++)); do
    for ((i = 0; i < n; i++)); do
      k=$(((i + r) % n))
      eval "${cmds[$k]}" >>"$work/t$k"
    done
  done
  printf '  %-50s' "$name"
  for ((k = 0; k < n; k++)); do printf ' %9.2f' "$(median <"$work/t$k")"; done
  for ((k = 1; k < n; k++)); do printf '  %s' "$(ratios "$work/t0" "$work/t$k")"; done
  echo
}

# The shelves and the book.
"$build/bin/larder-book" build "$here/../books/sample/cookbook.book" "$work/sample" >/dev/null
rm -f "$work/sample/.larder-book-files"
mkdir -p "$work/largest" "$work/large" "$work/small" "$work/shelf" "$work/one"
"$build/bin/search_scan" make-book "$work/largest"
rm -f "$work"/largest/*.terms "$work"/largest/*.forms
for ((i = 0; i < 250; i++)); do cp -r "$work/largest" "$work/large/$(printf 'book%04d' "$i")"; done
for ((i = 0; i < 1000; i++)); do cp -r "$work/sample" "$work/small/$(printf 'book%04d' "$i")"; done
"$build/bin/shelf_books" make "$work/shelf" 1000
cp -r "$work/shelf/book0001"/. "$work/one"/
printf 'small\n' >"$work/small.txt"
cat "$work"/large/*/* "$work"/small/*/* "$work"/shelf/*/* >/dev/null

echo "peers: $runs runs a figure, alternated; load $(cut -d' ' -f1-3 /proc/loadavg)"
echo "columns: the medians (ms) of larder${before:+, the build before}, then of the peers in the"
echo "order named; then larder's ratio to each of them, min/median/max over the runs"
for cores in "$cores1" "$cores5"; do
  pin="taskset -c $cores"
  echo "cores $cores"
  b=()
  [ -n "$before" ] && b=("ms $pin '$before/bin/larder-book' search -r '$work/large' flour")
  compare "search -r, 250 x 4 MiB, common (rg -c, grep -c)" "ms $pin '$build/bin/larder-book' search -r '$work/large' flour" \
    "${b[@]}" \
    "ms $pin rg -a -c -F -e FLOUR -e flour -e Flour '$work/large'" \
    "ms $pin grep -r -a -c -F -e FLOUR -e flour -e Flour '$work/large'"
  [ -n "$before" ] && b=("ms $pin '$before/bin/larder-book' search -r '$work/small' saffron")
  compare "search -r, 1,000 small, absent (rg -l, grep -l)" "ms $pin '$build/bin/larder-book' search -r '$work/small' saffron" \
    "${b[@]}" \
    "ms $pin rg -a -l -F -e SAFFRON -e saffron -e Saffron '$work/small'" \
    "ms $pin grep -r -a -l -F -e SAFFRON -e saffron -e Saffron '$work/small'"
  [ -n "$before" ] && b=("field screen_ms \"\$(probe --key-wait --dir '$work/shelf' -- $pin '$before/bin/larder')\"")
  compare "shelf of 1,000 to first frame (one book, less)" \
    "field screen_ms \"\$(probe --key-wait --dir '$work/shelf' -- $pin '$build/bin/larder')\"" \
    "${b[@]}" \
    "field screen_ms \"\$(probe --key-wait --dir '$work/one' -- $pin '$build/bin/larder')\"" \
    "field screen_ms \"\$(probe --dir '$work' -- $pin less small.txt)\""
done

# The document: lines of about 70 characters, as the sample's MEASURES.DOC
# from the recipe page's Enter (the contents, about, soups, tomato soup).
lines=$((doc_mib * 1024 * 1024 / 72))
mkdir -p "$work/book"
cp -r "$build/sample"/. "$work/book"/
awk -v n="$lines" 'BEGIN { for (i = 0; i < n; i++)
  printf "Line %09d: a pinch of salt, two cups of flour, stir well until smooth.\r\n", i }' \
  >"$work/book/MEASURES.DOC"
ln -s "$work/book/MEASURES.DOC" "$work/LONG.DOC"
open_larder() {
  probe --key-wait --dir "$work/book" --mark ' ' --mark '\x1b[6~' --mark ' ' --mark b \
    --step 'open=\r' -- taskset -c "$cores1" "$1/bin/larder"
}
open_less() { probe --dir "$work" --step 'open=:e LONG.DOC\r' -- taskset -c "$cores1" less small.txt; }
echo "document of $doc_mib MiB, cores $cores1 (open ms; peak KiB)"
b=()
[ -n "$before" ] && b=("field open_ms \"\$(open_larder '$before')\"")
compare "open, to the first window (less)" "field open_ms \"\$(open_larder '$build')\"" "${b[@]}" \
  "field open_ms \"\$(open_less)\""
[ -n "$before" ] && b=("field peak_kib \"\$(open_larder '$before')\"")
compare "peak memory, KiB (less)" "field peak_kib \"\$(open_larder '$build')\"" "${b[@]}" \
  "field peak_kib \"\$(open_less)\""

# The export of the largest book: HTML against text.
awk 'BEGIN {
  print "book\ntitle BIG BOOK\ncontents p1\n"
  for (p = 1; p <= 3630; p++) {
    printf "page p%d\nname RECIPE %d\ntype I\nmenu p1\n", p, p
    if (p > 1) printf "previous p%d\n", p - 1
    if (p < 3630) printf "next p%d\n", p + 1
    for (l = 1; l < 16; l++) printf "|  %d g of flour, %d ml of milk, a pinch of salt, line %d\n", l * 10, p % 500, l
    print ""
  } }' >"$work/big.book"
"$build/bin/larder-book" build "$work/big.book" "$work/big" >/dev/null
echo "export of $(($(stat -c %s "$work/big/ISSUE") / 128)) records, cores $cores1"
b=()
[ -n "$before" ] && b=("rm -rf '$work/site'; ms taskset -c $cores1 '$before/bin/larder-book' export --html '$work/big' '$work/site'")
compare "export --html (vs before, --text)" \
  "rm -rf '$work/site'; ms taskset -c $cores1 '$build/bin/larder-book' export --html '$work/big' '$work/site'" \
  "${b[@]}" \
  "ms taskset -c $cores1 '$build/bin/larder-book' export --text '$work/big' '$work/big.txt'"
