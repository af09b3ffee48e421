#!/usr/bin/env bash
# The export of the largest book the format allows (32767 records), side by
# side in one run with larder-book dump of the same book (which also reads
# every page) and with cp -r of the site it writes (the cost of the files
# alone). Two shapes: recipe pages of some twelve records, and pages of one
# few rows each (9999, the most pages the book tool numbers).
# Ratios above 1 mean the export took longer than the reference.
set -euo pipefail
build=${LARDER_BUILD:?set LARDER_BUILD to the build folder}
tool="$build/bin/larder-book"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# A book source of n pages whose bodies have `lines` rows.
make_source() {
  awk -v n="$1" -v lines="$2" 'BEGIN {
    print "book\ntitle BIG BOOK\ncontents p1\n"
    for (p = 1; p <= n; p++) {
      printf "page p%d\nname RECIPE %d\ntype I\nmessage Press ^Enter^ for the measures.\n", p, p
      print "target MEASURES.DOC"
      if (p > 1) printf "previous p%d\n", p - 1
      if (p < n) printf "next p%d\n", p + 1
      print "menu p1"
      printf "|{yellow on blue}  RECIPE %d{60* }\n", p
      for (l = 1; l < lines; l++)
        printf "|  {lightgreen}\xe2\x80\xa2{grey} %d g of flour, %d ml of milk, a pinch of salt, line %d\n", l * 10, p % 500, l
      print ""
    }
    print "document MEASURES.DOC\n|1 cup    240 ml\n|1 tbsp    15 ml"
  }' >"$work/big.book"
}

# Wall time of one run of the command, in milliseconds.
ms() {
  local start end
  start=$(date +%s%N)
  "$@" >/dev/null
  end=$(date +%s%N)
  echo $(((end - start) / 1000000))
}

printf '%-10s %7s %8s %9s %9s %9s %8s %8s %8s\n' shape records pages html_ms text_ms dump_ms cp_ms site_MiB html/dump
for shape in recipes:3630:16 small:9999:4; do
  IFS=: read -r name pages lines <<<"$shape"
  make_source "$pages" "$lines"
  rm -rf "$work/book" "$work/site" "$work/copy"
  "$tool" build "$work/big.book" "$work/book" >/dev/null
  records=$(($(stat -c %s "$work/book/ISSUE") / 128))
  html=$(ms "$tool" export --html "$work/book" "$work/site")
  text=$(ms "$tool" export --text "$work/book" "$work/book.txt")
  dump=$(ms "$tool" dump "$work/book" -o "$work/dump.book")
  copy=$(ms cp -r "$work/site" "$work/copy")
  size=$(du -sm "$work/site" | cut -f1)
  awk -v s="$name" -v r="$records" -v p="$(ls "$work/site" | grep -c '^page-')" -v h="$html" \
    -v t="$text" -v d="$dump" -v c="$copy" -v z="$size" 'BEGIN {
    printf "%-10s %7d %8d %9d %9d %9d %8d %8d %8.2f\n", s, r, p, h, t, d, c, z, h / (d ? d : 1) }'
done
