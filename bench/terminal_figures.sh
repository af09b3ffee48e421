#!/usr/bin/env bash
# Figures for the terminal back end, measured in tmux (80 x 25,
# TERM=tmux-256color) with the demo program of the terminal tests:
#   - processor time used over 10 s of waiting for a key (utime + stime
#     from /proc/PID/stat), for the demo and, when a book is at hand, the
#     reader itself;
#   - bytes written to the terminal to change one row, and to draw a whole
#     new screen (the pane's output captured with pipe-pane).
set -uo pipefail
build=${LARDER_BUILD:?}
here=$(cd "$(dirname "$0")" && pwd)
export LARDER_BIN="$build/bin"
demo="$build/bin/terminal_demo"
[ -x "$demo" ] || { echo "terminal_figures: $demo is not built" >&2; exit 1; }
source "$here/../tests/terminal/lib.sh"

ticks=$(getconf CLK_TCK)
cpu_ticks() { awk '{ print $14 + $15 }' "/proc/$1/stat"; }
# Nanoseconds on the processor, all threads together (finer than ticks).
cpu_nanos() { cat /proc/"$1"/task/*/schedstat 2>/dev/null | awk '{ n += $1 } END { print n + 0 }'; }
program_pid() { pgrep -P "$(term_tmux display-message -p -t t '#{pane_pid}')" | head -1; }

idle_cpu() {
  local name=$1 pid before after
  pid=$(program_pid)
  [ -n "$pid" ] || fail "no $name process"
  before=$(cpu_ticks "$pid")
  nbefore=$(cpu_nanos "$pid")
  sleep 10
  after=$(cpu_ticks "$pid")
  nafter=$(cpu_nanos "$pid")
  awk -v t=$((after - before)) -v hz="$ticks" -v n="$name" -v ns=$((nafter - nbefore)) \
    'BEGIN { printf "%-34s %.1f %% (%d ticks of 1/%d s in 10 s; %.3f ms on the processor)\n",
             n " idle CPU:", 100 * t / hz / 10, t, hz, ns / 1e6 }'
}

term_start "$demo"
term_wait_text ready
sleep 0.5
idle_cpu "demo waiting for a key"

# Bytes for one changed row, then for a whole new screen.
measure() {
  local key=$1 wait_for=$2 file="$TERM_DIR/out.$1"
  : >"$file"
  term_tmux pipe-pane -O -t t "cat >>$file"
  sleep 0.2
  term_send "$key"
  term_wait_text "$wait_for"
  sleep 0.3
  term_tmux pipe-pane -t t
  sleep 0.1
  wc -c <"$file"
}
row=$(measure r "row 1")
screen=$(measure s "DDDDDDDDDD")
# As ratios to the characters that changed (80 for the row, 24 x 80 for the screen).
awk -v r="$row" -v s="$screen" 'BEGIN {
  printf "%-34s %d bytes (%.2f per changed character)\n", "one changed row:", r, r / 80
  printf "%-34s %d bytes (%.2f per changed character)\n", "whole new screen:", s, s / 1920 }'
term_send q
term_wait_exit >/dev/null
term_stop

# The reader itself, waiting for a key on the contents page of the sample
# book that the build makes (the page's tones have ended by then).
if [ -e "$build/sample/ISSUE" ]; then
  cp -r "$build/sample"/. "$TERM_DIR"/
  term_start "$build/bin/larder"
  term_wait_text "Press any key"
  term_send Space
  term_wait_gone "Press any key"
  sleep 1
  idle_cpu "reader waiting for a key"
else
  echo "reader idle CPU:                   (no sample book in $build/sample)"
fi
