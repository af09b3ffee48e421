#!/usr/bin/env bash
# The shelf with 1000 books against head reading the same first record of
# every ISSUE (head -q -c 128 */ISSUE), side by side in one run: the shelf
# finds the books, reads each issue record and draws its first screen. A
# ratio near 1 means the shelf costs about what reading the records does.
set -euo pipefail
build=${LARDER_BUILD:?set LARDER_BUILD to the build folder}
bin="$build/bin/shelf_books"
runs=${RUNS:-20}
books=${BOOKS:-1000}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

"$bin" make "$work" "$books"
cat "$work"/*/ISSUE >/dev/null  # in the page cache for both

per_run_us() {
  local start end
  start=$(date +%s%N)
  for ((i = 0; i < runs; i++)); do "$@" >/dev/null; done
  end=$(date +%s%N)
  echo $(((end - start) / runs / 1000))
}

head_us=$(cd "$work" && per_run_us sh -c 'head -q -c 128 */ISSUE')
proc_us=$(per_run_us "$bin" find "$work" 1)
in_us=$("$bin" find "$work" "$runs" | sed -n 's/.*mean_ms=\([0-9.]*\).*/\1/p' |
  awk '{printf "%d", $1 * 1000}')
printf '%6s %10s %14s %12s %8s %8s\n' books head_us shelf_proc_us shelf_in_us proc in
awk -v b="$books" -v h="$head_us" -v p="$proc_us" -v n="$in_us" 'BEGIN {
  printf "%6d %10d %14d %12d %8.2f %8.2f\n", b, h, p, n, p / h, n / h }'
echo "proc: a shelf process / head; in: the shelf inside one process / head"
