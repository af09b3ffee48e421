#!/usr/bin/env bash
# The reader against `less`, side by side in one run, each on a
# pseudo-terminal of 80 x 25 (TERM=xterm-256color) driven by
# bench/pty_probe.py:
#   - start: from exec to the first byte on the terminal, and to the last
#     byte of the first screen (the reader on the sample book, less on a
#     text file of the same size as its ISSUE); the median of RUNS runs;
#   - page turns: write() calls to the terminal per turn (counted with
#     strace), bytes per turn, and those bytes against the bytes of the
#     cells that changed (the output replayed into tmux, the screens before
#     and after compared by bench/screen_diff.py);
#   - a document of 100,000 lines: opening it (the reader from the recipe
#     page's Enter, less with :e from a small file; both to the last byte of
#     the first window) and page moves, and the peak memory with it open;
#   - a page turn's processor time, and the system calls before the first
#     byte (counted with strace);
#   - the peak memory of both after the page turns.
set -euo pipefail
build=$(cd "${LARDER_BUILD:?set LARDER_BUILD to the build folder}" && pwd)
here=$(cd "$(dirname "$0")" && pwd)
larder="$build/bin/larder"
[ -e "$build/sample/ISSUE" ] || { echo "pager_figures: no sample book in $build/sample" >&2; exit 1; }
runs=${RUNS:-15}
work=$(mktemp -d)
sock="$work/tmux.sock"
trap 'tmux -S "$sock" kill-server 2>/dev/null || true; rm -rf "$work"' EXIT
unset LESS LESSOPEN LESSCLOSE LESSHISTFILE
export LESSHISTFILE=-

probe() { python3 "$here/pty_probe.py" "$@"; }
# The value of one key=value field of a probe line.
field() { sed -n "s/.* \?$1=\([^ ]*\).*/\1/p" <<<"$2"; }
median() { sort -g | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }

mkdir "$work/book" "$work/raw"
cp -r "$build/sample"/. "$work/book"/
size=$(stat -c %s "$work/book/ISSUE")
# A text file as long as the book: its source over and over.
while [ "$(stat -c %s "$work/same.txt" 2>/dev/null || echo 0)" -lt "$size" ]; do
  cat "$here/../books/sample/cookbook.book" >>"$work/same.txt"
done
truncate -s "$size" "$work/same.txt"

# Keys (as the terminal sends them).
space=' '
pgdn='\x1b[6~'
enter='\r'

echo "start ($runs runs, median; the reader on the sample book, less on $size bytes of text)"
for tool in larder less; do
  firsts=() screens=() libs=
  for ((i = 0; i < runs; i++)); do
    if [ $tool = larder ]; then
      line=$(probe --key-wait --dir "$work/book" -- "$larder")
    else
      line=$(probe --dir "$work" -- less same.txt)
    fi
    firsts+=("$(field first_ms "$line")")
    screens+=("$(field screen_ms "$line")")
    libs=$(field libs "$line")
  done
  first=$(printf '%s\n' "${firsts[@]}" | median)
  screen=$(printf '%s\n' "${screens[@]}" | median)
  printf '  %-7s first byte %7.2f ms   first screen %7.2f ms   %d shared libraries\n' $tool \
    "$first" "$screen" "$libs"
  eval "start_$tool=$screen first_$tool=$first"
done
awk -v a="$first_larder" -v b="$first_less" -v c="$start_larder" -v d="$start_less" \
  'BEGIN { printf "  ratio   first byte %7.2f      first screen %7.2f\n", a / b, c / d }'

# Replays output into a tmux pane of 80 x 25 and captures the screen.
replay() {
  local out=$1
  shift
  tmux -S "$sock" kill-server 2>/dev/null || true
  cat "$@" >"$work/replay.bin"
  printf 'set -g status off\nset -g default-terminal tmux-256color\n' >"$work/tmux.conf"
  tmux -S "$sock" -f "$work/tmux.conf" new-session -d -x 80 -y 25 \
    "cat '$work/replay.bin'; touch '$work/replayed'; sleep 60"
  for ((w = 0; w < 200; w++)); do [ -e "$work/replayed" ] && break; sleep 0.02; done
  sleep 0.1
  rm -f "$work/replayed"
  tmux -S "$sock" capture-pane -p -e -N >"$out"
  tmux -S "$sock" kill-server 2>/dev/null || true
}

# Page turns: the reader from the contents page on, less from its first
# screen; N turns each.
turns=4
page_turns() {
  local tool=$1 key=$2
  shift 2
  rm -f "$work/raw"/*
  local steps=()
  for ((t = 1; t <= turns; t++)); do steps+=(--step "t$t=$key"); done
  line=$(probe --raw "$work/raw" "$@" "${steps[@]}" -- strace -f -qq -ttt -e trace=write \
    -e signal=none -o "$work/trace.$tool" -- "${PROGRAM[@]}")
  local writes=0 bytes=0 cells=0 prev=("$work/raw/start.bin")
  for ((t = 1; t <= turns; t++)); do
    local from to
    from=$(field "t${t}_wall" "$line")
    to=$(field "t$((t + 1))_wall" "$line")
    [ -n "$to" ] || to=9999999999
    writes=$((writes + $(awk -v f="$from" -v t="$to" '$2 >= f && $2 < t && $3 ~ /^write\(1,/' \
      "$work/trace.$tool" | wc -l)))
    bytes=$((bytes + $(field "t${t}_bytes" "$line")))
    replay "$work/before" "${prev[@]}"
    prev+=("$work/raw/t$t.bin")
    replay "$work/after" "${prev[@]}"
    cells=$((cells + $(python3 "$here/screen_diff.py" "$work/before" "$work/after" |
      sed -n 's/.*changed_bytes=\([0-9]*\).*/\1/p')))
  done
  awk -v n=$turns -v w=$writes -v b=$bytes -v c=$cells -v tool="$tool" 'BEGIN {
    printf "  %-7s %5.1f write() per turn   %7.0f bytes per turn   %5.2f x the bytes of the changed cells (%d)\n",
      tool, w / n, b / n, (c ? b / c : 0), c / n }'
}
echo "page turns ($turns each; writes counted with strace)"
PROGRAM=("$larder")
page_turns larder "$pgdn" --key-wait --dir "$work/book" --mark "$space"
PROGRAM=(less same.txt)
page_turns less "$space" --dir "$work"

# The processor time of a page turn (the probe's, the program's own
# threads; no tracer), and the system calls before the first byte reaches
# the terminal (strace, from exec on).
echo "page turn CPU and system calls before the first byte (median of $runs runs)"
for tool in larder less; do
  cpus=() calls=()
  for ((i = 0; i < runs; i++)); do
    if [ $tool = larder ]; then
      line=$(probe --key-wait --dir "$work/book" --mark "$space" --step "t1=$pgdn" --step "t2=$pgdn" \
        --step "t3=$pgdn" -- "$larder")
      probe --key-wait --dir "$work/book" -- strace -f -qq -o "$work/calls" -- "$larder" >/dev/null
    else
      line=$(probe --dir "$work" --step "t1=$space" --step "t2=$space" --step "t3=$space" -- less same.txt)
      probe --dir "$work" -- strace -f -qq -o "$work/calls" -- less same.txt >/dev/null
    fi
    cpus+=("$(awk -v a="$(field t1_cpu_us "$line")" -v b="$(field t2_cpu_us "$line")" \
      -v c="$(field t3_cpu_us "$line")" 'BEGIN { print (a + b + c) / 3 }')")
    calls+=("$(awk '$2 ~ /^write\(1,/ { exit } { n++ } END { print n }' "$work/calls")")
  done
  cpu=$(printf '%s\n' "${cpus[@]}" | median)
  call=$(printf '%s\n' "${calls[@]}" | median)
  printf '  %-7s page turn %7.0f us CPU   %5d system calls before the first byte\n' $tool "$cpu" "$call"
  eval "cpu_$tool=$cpu calls_$tool=$call"
done
awk -v a="$cpu_larder" -v b="$cpu_less" -v c="$calls_larder" -v d="$calls_less" \
  'BEGIN { printf "  ratio   page turn %7.2f         system calls %7.2f\n", a / b, c / d }'

echo "peak memory after the page turns (VmHWM; the reader also opens and leaves a document)"
line=$(probe --key-wait --dir "$work/book" --mark "$space" --mark "$pgdn" --mark "$space" \
  --mark b --mark "$enter" --mark '\x1b' --step "t1=$pgdn" -- "$larder")
mem_larder=$(field peak_kib "$line")
libs_larder=$(field libs_end "$line")
line=$(probe --dir "$work" --step "t1=$space" --step "t2=$space" --step "t3=$space" -- less same.txt)
mem_less=$(field peak_kib "$line")
awk -v a="$mem_larder" -v b="$mem_less" -v l="$libs_larder" 'BEGIN {
  printf "  larder %7.1f MiB   less %7.1f MiB   ratio %5.2f   (the reader then has %d shared libraries)\n",
    a / 1024, b / 1024, a / b, l }'

# The document: 100,000 lines of about 70 characters, as the tomato
# soup's MEASURES.DOC (the contents, about, soups, tomato soup, Enter).
awk 'BEGIN { for (i = 0; i < 100000; i++)
  printf "Line %d: a pinch of salt, two cups of flour, stir well until smooth.\r\n", i }' \
  >"$work/book/MEASURES.DOC"
cp "$work/book/MEASURES.DOC" "$work/LONG.DOC"
printf 'small\n' >"$work/small.txt"
docsize=$(stat -c %s "$work/LONG.DOC")
echo "document of 100,000 lines ($docsize bytes; median of $((runs / 3 + 1)) runs)"
for tool in larder less; do
  opens=() pages=() peaks=() bases=()
  for ((i = 0; i < runs / 3 + 1; i++)); do
    if [ $tool = larder ]; then
      line=$(probe --key-wait --dir "$work/book" --mark "$space" --mark "$pgdn" --mark "$space" \
        --mark b --step "open=$enter" --step "p1=$pgdn" --step "p2=$pgdn" --step "p3=$pgdn" \
        -- "$larder")
    else
      line=$(probe --dir "$work" --step 'open=:e LONG.DOC\r' --step "p1=$space" \
        --step "p2=$space" --step "p3=$space" -- less small.txt)
    fi
    opens+=("$(field open_ms "$line")")
    pages+=("$(awk -v a="$(field p1_ms "$line")" -v b="$(field p2_ms "$line")" \
      -v c="$(field p3_ms "$line")" 'BEGIN { print (a + b + c) / 3 }')")
    peaks+=("$(field peak_kib "$line")")
    bases+=("$(field rss_kib "$line")")
  done
  open=$(printf '%s\n' "${opens[@]}" | median)
  page=$(printf '%s\n' "${pages[@]}" | median)
  peak=$(printf '%s\n' "${peaks[@]}" | median)
  base=$(printf '%s\n' "${bases[@]}" | median)
  printf '  %-7s open %7.2f ms   page move %6.2f ms   peak %6.1f MiB (%.1f MiB before the document)\n' \
    $tool "$open" "$page" "$(awk -v p="$peak" 'BEGIN { print p / 1024 }')" \
    "$(awk -v p="$base" 'BEGIN { print p / 1024 }')"
  eval "open_$tool=$open page_$tool=$page peak_$tool=$peak"
done
awk -v a="$open_larder" -v b="$open_less" -v c="$page_larder" -v d="$page_less" \
  -v e="$peak_larder" -v f="$peak_less" 'BEGIN {
  printf "  ratio   open %7.2f      page move %6.2f      peak %6.2f\n", a / b, c / d, e / f }'
