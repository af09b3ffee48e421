#!/usr/bin/env bash
# The book search against grep -F -c -f on the largest book the format
# allows (32767 records, 4 MiB), with the same forms (three per term), side
# by side in one run; and against grep -z, which takes the book's zero bytes
# as line ends (a book has almost no line feeds: plain grep sees one long
# line and is done with it at its first hit). Every output goes to a file:
# GNU grep writing to /dev/null stops at the first match. Each term set is timed as a whole process per run, and
# the scan also inside one process (the reader scans without starting anew).
# A ratio below 1 means the scan took less time than grep.
set -euo pipefail
build=${LARDER_BUILD:?set LARDER_BUILD to the build folder}
bin="$build/bin/search_scan"
runs=${RUNS:-20}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export LC_ALL=C  # grep at its fastest: bytes, no multibyte checks

"$bin" make-book "$work"
cat "$work/ISSUE" >/dev/null  # in the page cache for both

# Mean wall time of one run of the command, in microseconds.
per_run_us() {
  local start end
  start=$(date +%s%N)
  for ((i = 0; i < runs; i++)); do "$@" >"$work/out" || true; done
  end=$(date +%s%N)
  echo $(((end - start) / runs / 1000))
}

printf '%-12s %6s %10s %10s %12s %10s %12s %8s %8s %8s\n' set forms grep_us grep_z_us \
  scan_proc_us start_us scan_in_us proc in in_z
for set in absent20 absent1 common20 scattered20 common1; do
  forms=$(wc -l <"$work/$set.forms")
  grep_us=$(per_run_us grep -F -c -f "$work/$set.forms" "$work/ISSUE")
  grep_z_us=$(per_run_us grep -z -F -c -f "$work/$set.forms" "$work/ISSUE")
  proc_us=$(per_run_us "$bin" scan "$work" "$set" 1)
  start_us=$(per_run_us "$bin" scan "$work" "$set" 0)
  in_us=$("$bin" scan "$work" "$set" "$runs" | sed -n 's/.*mean_ms=\([0-9.]*\).*/\1/p' |
    awk '{printf "%d", $1 * 1000}')
  awk -v s="$set" -v f="$forms" -v g="$grep_us" -v z="$grep_z_us" -v p="$proc_us" -v t="$start_us" \
    -v n="$in_us" 'BEGIN {
    printf "%-12s %6d %10d %10d %12d %10d %12d %8.2f %8.2f %8.2f\n", s, f, g, z, p, t, n, p / g, n / g, n / z }'
done
echo "proc: scan process / grep process; in: one scan inside the process / grep process;"
echo "in_z: one scan inside the process / grep -z process"
echo "start_us: the scan program started and ended without scanning (part of scan_proc_us)"
