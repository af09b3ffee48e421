#!/usr/bin/env bash
# Figures for the text viewer with a document of 100,000 lines: the time to
# open it and the time per page move, each as a ratio in the same run against
# a reference (reading the same file with std::getline, and wc -l on it),
# and paging at 100,000 lines against paging at 100 lines.
set -euo pipefail
build=${LARDER_BUILD:-build-bench}
bench="$build/bin/viewer_document"
[ -x "$bench" ] || { echo "no $bench: build with -DLARDER_BENCHMARKS=ON" >&2; exit 1; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
doc="$work/LONG.DOC"
awk 'BEGIN { for (i = 0; i < 100000; i++)
  printf "Line %d: a pinch of salt, two cups of flour, stir well until smooth.\r\n", i }' >"$doc"

LARDER_VIEWER_DOC="$doc" "$bench" --benchmark_format=json --benchmark_repetitions=3 \
  --benchmark_report_aggregates_only=true >"$work/out.json" 2>/dev/null

# The median real time of a benchmark, in nanoseconds.
median_ns() {
  awk -v want="$1_median" '
    /"name":/ { gsub(/[",]/, "", $2); name = $2 }
    /"real_time":/ { gsub(/,/, "", $2); t = $2 }
    /"time_unit":/ { gsub(/[",]/, "", $2)
      if (name == want) {
        f = ($2 == "ms") ? 1e6 : ($2 == "us") ? 1e3 : ($2 == "s") ? 1e9 : 1
        printf "%.0f\n", t * f; exit } }' "$work/out.json"
}

open_ns=$(median_ns BM_OpenDocument/100000)
open_small_ns=$(median_ns BM_OpenDocument/100)
page_ns=$(median_ns BM_PageMove/100000)
page_small_ns=$(median_ns BM_PageMove/100)
getline_ns=$(median_ns BM_ReferenceGetline/100000)

# wc -l on the same file, the best of 20 runs (process start included).
wc_ns=
for _ in $(seq 20); do
  start=$(date +%s%N)
  wc -l <"$doc" >/dev/null
  t=$(($(date +%s%N) - start))
  if [ -z "$wc_ns" ] || [ "$t" -lt "$wc_ns" ]; then wc_ns=$t; fi
done

awk -v o="$open_ns" -v os="$open_small_ns" -v p="$page_ns" -v ps="$page_small_ns" \
    -v g="$getline_ns" -v w="$wc_ns" 'BEGIN {
  printf "document of 100,000 lines (%d bytes)\n", '"$(stat -c %s "$doc")"'
  printf "  open (index, draw, close):       %8.2f ms   = %5.2f x getline reference (%.2f ms), %5.2f x wc -l (%.2f ms)\n", o/1e6, o/g, g/1e6, o/w, w/1e6
  printf "  open at 100 lines:               %8.3f ms\n", os/1e6
  printf "  page move (18 lines, redraw):    %8.2f us   = %5.2f x a page move at 100 lines (%.2f us)\n", p/1e3, p/ps, ps/1e3
}'
