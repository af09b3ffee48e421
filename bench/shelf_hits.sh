#!/usr/bin/env bash
# The shelf's search from Enter to the hits drawn (shelf_hits, on the
# headless console) against larder-book search -r of the same books and
# text, side by side in one run: 1,000 copies of the sample book, a word on
# several pages of each and a word no page holds. Both search every book on
# as many workers as the process may use CPUs. A ratio near 1 means the
# shelf's search costs what the tool's does.
set -euo pipefail
build=${LARDER_BUILD:?set LARDER_BUILD to the build folder}
tool="$build/bin/larder-book"
runs=${RUNS:-10}
books=${BOOKS:-1000}
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

"$tool" build "$here/../books/sample/cookbook.book" "$work/sample" >/dev/null
rm -f "$work/sample/.larder-book-files" "$work/sample/BOOKMARK"
for ((i = 1; i <= books; i++)); do
  d=$(printf '%s/shelf/book%04d' "$work" "$i")
  mkdir -p "$d"
  cp "$work"/sample/* "$d/"
done
cat "$work"/shelf/*/ISSUE >/dev/null  # in the page cache for both

tool_ms() {  # text
  local start end
  start=$(date +%s%N)
  for ((i = 0; i < runs; i++)); do "$tool" search -r "$work/shelf" "$1" >/dev/null; done
  end=$(date +%s%N)
  echo "$(((end - start) / runs / 1000))" | awk '{printf "%.3f", $1 / 1000}'
}

printf '%-10s %6s %10s %10s %7s  %s\n' text books tool_ms shelf_ms ratio hits
for text in LEEK ZUCCHINI; do
  tool_time=$(tool_ms "$text")
  shelf=$("$build/bin/shelf_hits" "$work/shelf" "$text" "$runs" 2>"$work/hits" |
    sed -n 's/.*mean_ms=\([0-9.]*\).*/\1/p')
  hits=$(tail -1 "$work/hits")
  [ "$text" = ZUCCHINI ] && hits="(no match)"
  awk -v t="$text" -v b="$books" -v a="$tool_time" -v s="$shelf" -v h="$hits" \
    'BEGIN { printf "%-10s %6d %10.2f %10.2f %7.2f  %s\n", t, b, a, s, s / a, h }'
done
