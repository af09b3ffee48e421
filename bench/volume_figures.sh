#!/usr/bin/env bash
# Books read in place from diskette images and archives against the same
# books as folders, side by side in one run:
#   - opening the sample book from a 1.44 MB image and from a zip against
#     from its folder: the first screen (from exec to its last byte, on an
#     80 x 25 pseudo-terminal driven by bench/pty_probe.py; the median of
#     RUNS rounds, each opening all three in turn) and the peak memory
#     (VmHWM) at that screen;
#   - a shelf of 1,000 images against a shelf of 1,000 folders: the first
#     frame of the shelf;
#   - larder-book search -r over the 1,000 images against the same books as
#     folders (mean of SEARCH_RUNS runs).
# A ratio near 1 means reading in place costs what reading a folder does.
set -euo pipefail
build=$(cd "${LARDER_BUILD:?set LARDER_BUILD to the build folder}" && pwd)
here=$(cd "$(dirname "$0")" && pwd)
larder="$build/bin/larder"
tool="$build/bin/larder-book"
runs=${RUNS:-15}
search_runs=${SEARCH_RUNS:-5}
books=${BOOKS:-1000}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export XDG_STATE_HOME="$work/state"

probe() { python3 "$here/pty_probe.py" "$@"; }
field() { sed -n "s/.* \?$1=\([^ ]*\).*/\1/p" <<<"$2"; }
median() { sort -g | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }

"$tool" build "$here/../books/sample/cookbook.book" "$work/book" >/dev/null
rm -f "$work/book/.larder-book-files"
mformat -C -f 1440 -i "$work/book.img" ::
mcopy -i "$work/book.img" "$work/book"/* ::
(cd "$work/book" && zip -qX "$work/book.zip" ./*)

# Opens each ARG in turn, RUNS rounds (so that what else the machine does
# falls on all alike), after one round not counted; prints for each its
# median first screen (ms) and peak memory (KiB), one line each.
open_figures() {
  local round arg line
  for ((round = -1; round < runs; round++)); do
    for arg in "$@"; do
      line=$(probe --key-wait --dir "$work" -- "$larder" "$arg")
      [ "$round" -ge 0 ] || continue
      echo "$arg $(field screen_ms "$line") $(field peak_kib "$line")" >>"$work/opens"
    done
  done
  for arg in "$@"; do
    printf '%s %s\n' "$(awk -v a="$arg" '$1 == a { print $2 }' "$work/opens" | median)" \
      "$(awk -v a="$arg" '$1 == a { print $3 }' "$work/opens" | median)"
  done
  rm -f "$work/opens"
}

echo "opening the sample book ($runs rounds, median)"
{
  read -r folder_ms folder_kib
  read -r img_ms img_kib
  read -r zip_ms zip_kib
} < <(open_figures book book.img book.zip)
printf '  %-9s first screen %7.2f ms   peak %7.1f MiB\n' folder "$folder_ms" \
  "$(awk -v k="$folder_kib" 'BEGIN { print k / 1024 }')"
for kind in img zip; do
  eval "ms=\$${kind}_ms kib=\$${kind}_kib"
  awk -v n="$kind" -v m="$ms" -v k="$kib" -v fm="$folder_ms" -v fk="$folder_kib" 'BEGIN {
    printf "  %-9s first screen %7.2f ms   peak %7.1f MiB   %5.2f x the time, %+6.0f KiB\n",
      "1.44M " n, m, k / 1024, m / fm, k - fk }'
done

# The shelves: the sample book as folders, and on 1.44 MB images (kept
# sparse on the disk).
mkdir "$work/folders" "$work/images"
for ((i = 0; i < books; i++)); do
  name=$(printf 'book%04d' "$i")
  cp -r "$work/book" "$work/folders/$name"
  cp --sparse=always "$work/book.img" "$work/images/$name.img"
done
cat "$work"/folders/*/* "$work"/images/* >/dev/null  # in the page cache for both

echo "a shelf of $books books ($runs rounds, median first frame)"
{
  read -r shelf_folders _
  read -r shelf_images _
} < <(open_figures folders images)
awk -v f="$shelf_folders" -v i="$shelf_images" 'BEGIN {
  printf "  folders %7.2f ms   images %7.2f ms   ratio %5.2f\n", f, i, i / f }'

per_run_ms() {
  local start end
  start=$(date +%s%N)
  for ((i = 0; i < search_runs; i++)); do "$@" >"$work/out" 2>/dev/null || true; done
  end=$(date +%s%N)
  awk -v ns=$((end - start)) -v n="$search_runs" 'BEGIN { printf "%.2f", ns / n / 1e6 }'
}
echo "larder-book search -r over $books books (mean of $search_runs runs)"
for word in soup zzzzqq; do
  per_run_ms "$tool" search -r "$work/folders" "$word" >/dev/null  # once, not counted
  f=$(per_run_ms "$tool" search -r "$work/folders" "$word")
  i=$(per_run_ms "$tool" search -r "$work/images" "$word")
  awk -v w="$word" -v f="$f" -v i="$i" 'BEGIN {
    printf "  %-7s folders %8.2f ms   images %8.2f ms   ratio %5.2f\n", w, f, i, i / f }'
done
