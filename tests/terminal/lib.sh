# Helpers for tests in a real terminal: a program runs in a fresh tmux server
# (its own socket in a temporary folder) in an 80 x 25 window under
# TERM=tmux-256color; the test sends keys and reads the pane back.
#
#   term_start [env NAME=value ...] program [args]   start it in $TERM_DIR
#   term_stop                    end the tmux server (before starting another)
#   term_start_shell             an interactive shell (prompt "$ ") with job control
#   term_send keys...            tmux send-keys (key names as tmux knows them)
#   term_wait_text text [secs]   wait until the pane shows the text
#   term_wait_row n text [secs]  wait until row n is exactly the text
#   term_wait_gone text [secs]   wait until it no longer does
#   term_screen                  the pane's characters
#   term_row n                   row n (from 1)
#   term_cell_sgr row col        the colour attributes of one cell, as
#                                "fg=.. bg=.. bold blink ..." (SGR numbers)
#   term_wait_exit [secs]        wait for the program to end; prints its status
#   term_check_restored          alternate screen off, cursor visible, cooked mode
#   fail message                 report and end the test
# The server is killed when the test ends.
set -uo pipefail

: "${LARDER_BIN:?LARDER_BIN must name the folder with the built programs}"
TERM_DIR=$(mktemp -d "${TMPDIR:-/tmp}/larder-term.XXXXXX")
TERM_SOCK="$TERM_DIR/tmux.sock"
TERM_TEST=$(basename "$0" .sh)

term_tmux() { tmux -S "$TERM_SOCK" "$@"; }

term_cleanup() {
  term_stop
  rm -rf "$TERM_DIR"
}
trap term_cleanup EXIT

fail() {
  echo "$TERM_TEST: $*" >&2
  echo "--- pane:" >&2
  term_screen >&2 2>/dev/null
  exit 1
}

term_stop() {
  local i
  term_tmux kill-server 2>/dev/null
  for ((i = 0; i < 250; i++)); do
    term_tmux list-sessions >/dev/null 2>&1 || break
    sleep 0.02
  done
  rm -f "$TERM_SOCK"
}

term_conf() {
  cat >"$TERM_DIR/tmux.conf" <<'CONF'
set -g default-terminal tmux-256color
set -g status off
set -g escape-time 0
set -g remain-on-exit off
CONF
}

term_start() {
  rm -f "$TERM_DIR/status" "$TERM_DIR/stty"
  term_conf
  # The pane runs the program, then records how it ended and the terminal
  # modes it left, and stays open for the test to look at.
  local quoted
  quoted=$(printf '%q ' "$@")
  cat >"$TERM_DIR/run.sh" <<RUN
cd "$TERM_DIR"
trap : INT QUIT
$quoted
echo "exit status \$?" >"$TERM_DIR/status.tmp"
stty -a >"$TERM_DIR/stty"
mv "$TERM_DIR/status.tmp" "$TERM_DIR/status"
exec sleep 3600
RUN
  term_tmux -f "$TERM_DIR/tmux.conf" new-session -d -x 80 -y 25 -s t \
    "env -u COLORTERM -u NO_COLOR LANG=C.UTF-8 LC_ALL=C.UTF-8 bash --noprofile --norc $TERM_DIR/run.sh" ||
    fail "tmux did not start"
}

term_start_shell() {
  term_conf
  term_tmux -f "$TERM_DIR/tmux.conf" new-session -d -x 80 -y 25 -s t \
    "cd $TERM_DIR && env -u COLORTERM -u NO_COLOR LANG=C.UTF-8 LC_ALL=C.UTF-8 PS1='$ ' bash --noprofile --norc -i" ||
    fail "tmux did not start"
  term_wait_text '$'
}

term_send() { term_tmux send-keys -t t "$@"; }

term_screen() { term_tmux capture-pane -p -t t; }

term_row() { term_screen | sed -n "${1}p"; }

term_wait_text() {
  local text=$1 secs=${2:-5} i
  for ((i = 0; i < secs * 50; i++)); do
    term_screen | grep -qF -- "$text" && return 0
    sleep 0.02
  done
  fail "timed out waiting for: $text"
}

term_wait_row() {
  local row=$1 text=$2 secs=${3:-5} i
  for ((i = 0; i < secs * 50; i++)); do
    [ "$(term_row "$row")" = "$text" ] && return 0
    sleep 0.02
  done
  fail "row $row is not \"$text\" but \"$(term_row "$row")\""
}

term_wait_gone() {
  local text=$1 secs=${2:-5} i
  for ((i = 0; i < secs * 50; i++)); do
    term_screen | grep -qF -- "$text" || return 0
    sleep 0.02
  done
  fail "still showing: $text"
}

term_wait_exit() {
  local secs=${1:-5} i
  for ((i = 0; i < secs * 50; i++)); do
    if [ -e "$TERM_DIR/status" ]; then
      sed 's/exit status //' "$TERM_DIR/status"
      return 0
    fi
    sleep 0.02
  done
  fail "the program did not end"
}

# Walks the escape sequences of the captured pane (attributes carry over
# from row to row) and prints those in force at the given cell.
term_cell_sgr() {
  local row=$1 col=$2
  term_tmux capture-pane -p -e -t t | perl -CS -e '
    my ($row, $col) = @ARGV;
    my %a = (fg => "default", bg => "default");
    my %flags; my $y = 0;
    while (my $line = <STDIN>) {
      chomp $line; $y++; my $x = 0;
      while (length $line) {
        if ($line =~ s/^\e\[([0-9;:]*)m//) {
          my @p = split /[;:]/, ($1 eq "" ? "0" : $1);
          while (@p) {
            my $n = shift @p;
            if ($n eq "" || $n == 0) { %a = (fg => "default", bg => "default"); %flags = (); }
            elsif ($n == 38 || $n == 48) {
              my $k = $n == 38 ? "fg" : "bg"; my $m = shift @p;
              if ($m == 5) { $a{$k} = shift @p }
              else { $a{$k} = sprintf "#%02x%02x%02x", shift @p, shift @p, shift @p }
            }
            elsif ($n >= 30 && $n <= 37) { $a{fg} = $n - 30 }
            elsif ($n >= 40 && $n <= 47) { $a{bg} = $n - 40 }
            elsif ($n >= 90 && $n <= 97) { $a{fg} = $n - 90 + 8 }
            elsif ($n >= 100 && $n <= 107) { $a{bg} = $n - 100 + 8 }
            elsif ($n == 39) { $a{fg} = "default" } elsif ($n == 49) { $a{bg} = "default" }
            elsif ($n == 1) { $flags{bold} = 1 } elsif ($n == 4) { $flags{underline} = 1 }
            elsif ($n == 5) { $flags{blink} = 1 } elsif ($n == 7) { $flags{reverse} = 1 }
            elsif ($n == 2) { $flags{dim} = 1 } elsif ($n == 8) { $flags{hidden} = 1 }
            elsif ($n == 22) { delete @flags{qw(bold dim)} } elsif ($n == 24) { delete $flags{underline} }
            elsif ($n == 25) { delete $flags{blink} } elsif ($n == 27) { delete $flags{reverse} }
          }
        } elsif ($line =~ s/^\e[^a-zA-Z]*[a-zA-Z]//) {
        } else {
          $line =~ s/^(.)//s; $x++;
          if ($y == $row && $x == $col) {
            print join(" ", "fg=$a{fg}", "bg=$a{bg}", sort keys %flags), "\n"; exit 0;
          }
        }
      }
      last if $y == $row;
    }
    print "fg=default bg=default\n";' "$row" "$col"
}

term_check_restored() {
  local alt cursor
  alt=$(term_tmux display-message -p -t t '#{alternate_on}')
  cursor=$(term_tmux display-message -p -t t '#{cursor_flag}')
  [ "$alt" = 0 ] || fail "the alternate screen is still on"
  [ "$cursor" = 1 ] || fail "the cursor is still hidden"
  [ -e "$TERM_DIR/stty" ] || fail "no terminal modes were recorded"
  grep -qE '(^| )icanon( |$)' "$TERM_DIR/stty" || fail "icanon is off after exit"
  grep -qE '(^| )echo( |$)' "$TERM_DIR/stty" || fail "echo is off after exit"
  grep -qE '(^| )icrnl( |$)' "$TERM_DIR/stty" || fail "icrnl is off after exit"
}
