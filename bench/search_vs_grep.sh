#!/usr/bin/env bash
# The book search against grep -F -c -f on the largest book the format
# allows (32767 records, 4 MiB), with the same forms (three per term), side
# by side in one run. Each term set is timed as a whole process per run, and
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
  for ((i = 0; i < runs; i++)); do "$@" >/dev/null || true; done
  end=$(date +%s%N)
  echo $(((end - start) / runs / 1000))
}

printf '%-12s %6s %10s %12s %12s %8s %8s\n' set forms grep_us scan_proc_us scan_in_us proc in
for set in absent20 absent1 common20 scattered20; do
  forms=$(wc -l <"$work/$set.forms")
  grep_us=$(per_run_us grep -F -c -f "$work/$set.forms" "$work/ISSUE")
  proc_us=$(per_run_us "$bin" scan "$work" "$set" 1)
  in_us=$("$bin" scan "$work" "$set" "$runs" | sed -n 's/.*mean_ms=\([0-9.]*\).*/\1/p' |
    awk '{printf "%d", $1 * 1000}')
  awk -v s="$set" -v f="$forms" -v g="$grep_us" -v p="$proc_us" -v n="$in_us" 'BEGIN {
    printf "%-12s %6d %10d %12d %12d %8.2f %8.2f\n", s, f, g, p, n, p / g, n / g }'
done
echo "proc: scan process / grep process; in: one scan inside the process / grep process"
