# Helpers for tests that run the reader on the sample cookbook in a real
# terminal, on top of lib.sh:
#
#   session_start [env NAME=value ...]   copy the sample book into $TERM_DIR
#                                and start the reader there
#   session_restart [env ...]    end the tmux server and start the reader
#                                again in the same folder (BOOKMARK kept)
#   session_ready [secs]         wait until the reader waits for a key
#   session_idle [secs]          the same, a wait without a time limit
#   session_key key text [secs]  send one key, wait for the text it brings,
#                                then until the reader waits for a key again
#   session_colours fg|bg [from [to]]   colour pictures of rows, below
#   session_expect what got want fail unless got equals want, showing both
#   session_uniform c n          n rows of 80 c: a one-colour picture
#   session_page_number name     the number of the book page of that name
#
# The reader throws away keys typed while a page is drawn, and a draw ends
# with two short tones after the page is already on the screen. A key sent
# as soon as the page shows may therefore be lost; session_ready waits
# until the reader is blocked in its key wait (a ppoll on the terminal and
# its wake pipe, as /proc shows it) before the next key goes out.
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"

SESSION_BOOK=$(cd "$LARDER_BIN/.." && pwd)/sample
[ -e "$SESSION_BOOK/ISSUE" ] || fail "no sample book in $SESSION_BOOK"

session_start() {
  cp "$SESSION_BOOK"/* "$TERM_DIR/" || fail "cannot copy the sample book"
  term_start "$@" "$LARDER_BIN/larder"
}

session_restart() {
  term_stop
  term_start "$@" "$LARDER_BIN/larder"
}

# The reader's process: the pane runs a shell whose one child is the
# reader (env execs it).
session_pid() {
  local pane
  pane=$(term_tmux display-message -p -t t '#{pane_pid}') || return 1
  pgrep -P "$pane" | head -1
}

# True while the process sleeps in a key wait: ppoll (x86-64 271, arm64
# 73) on two descriptors; with "untimed", one without a time limit (the
# page loop waiting for a command, not a pause that a key may end).
session_waiting() {
  local nr a1 a2 a3 rest
  read -r nr a1 a2 a3 rest <"/proc/$1/syscall" 2>/dev/null || return 1
  [ "$a2" = 0x2 ] && { [ "$nr" = 271 ] || [ "$nr" = 73 ]; } || return 1
  [ "${2:-}" != untimed ] || [ "$a3" = 0x0 ]
}

session_wait_for_key() {
  local secs=$1 mode=$2 pid i seen=0
  for ((i = 0; i < secs * 100; i++)); do
    pid=$(session_pid)
    if [ -n "$pid" ] && [ ! -r "/proc/$pid/syscall" ]; then
      # Where /proc does not tell, give the draw's tones time to end.
      sleep 0.3
      return 0
    fi
    if [ -n "$pid" ] && session_waiting "$pid" "$mode"; then
      # Twice in a row: a poll that does not wait passes in a moment.
      ((++seen >= 2)) && return 0
    else
      seen=0
    fi
    sleep 0.01
  done
  fail "the reader is not waiting for a key${mode:+ ($mode)}"
}

session_ready() { session_wait_for_key "${1:-5}" ""; }
session_idle() { session_wait_for_key "${1:-5}" untimed; }

session_key() {
  local key=$1 text=$2 secs=${3:-5}
  term_send "$key"
  term_wait_text "$text" "$secs"
  session_ready "$secs"
}

session_expect() {
  [ "$2" = "$3" ] && return 0
  if [[ $2 == *$'\n'* || $3 == *$'\n'* ]]; then
    fail "$1 (< wanted, > shown):
$(diff <(printf '%s\n' "$3") <(printf '%s\n' "$2"))"
  fi
  fail "$1:
   got: $2
  want: $3"
}

# n rows of 80 times the character c: a picture of one colour.
session_uniform() {
  local c=$1 n=$2 row i
  row=$(printf "%80s" "" | tr ' ' "$c")
  for ((i = 0; i < n; i++)); do printf '%s\n' "$row"; done
}

# One line per screen row: for each of its 80 cells the PC colour (0-9,
# A-F) of its foreground or background, read back from the pane's escape
# sequences through the terminal's colour numbers. A foreground picture
# shows "." for a blank cell, whose foreground cannot be seen; "-" is the
# terminal's default colour. Blink is not pictured (term_cell_sgr has it).
session_colours() {
  local which=$1 from=${2:-1} to=${3:-${2:-25}}
  term_tmux capture-pane -p -e -N -t t | perl -CS -e '
    my ($which, $from, $to) = @ARGV;
    my @xterm = (16, 19, 34, 37, 124, 127, 130, 248, 240, 63, 83, 87, 203, 207, 227, 231);
    my %pc; $pc{$xterm[$_]} = sprintf "%X", $_ for 0 .. 15;
    my %a = (fg => "-", bg => "-"); my $y = 0;
    while (my $line = <STDIN>) {
      chomp $line; $y++; my $out = "";
      while (length $line) {
        if ($line =~ s/^\e\[([0-9;:]*)m//) {
          my @p = split /[;:]/, ($1 eq "" ? "0" : $1);
          while (@p) {
            my $n = shift @p;
            if ($n eq "" || $n == 0) { %a = (fg => "-", bg => "-") }
            elsif ($n == 38 || $n == 48) {
              my $k = $n == 38 ? "fg" : "bg"; my $m = shift @p;
              if ($m == 5) { my $c = shift @p; $a{$k} = $pc{$c} // "?" }
              else { shift @p for 1 .. 3; $a{$k} = "?" }
            }
            elsif ($n == 39) { $a{fg} = "-" } elsif ($n == 49) { $a{bg} = "-" }
          }
        } elsif ($line =~ s/^\e[^a-zA-Z]*[a-zA-Z]//) {
        } else {
          $line =~ s/^(.)//s;
          $out .= $which eq "bg" ? $a{bg} : ($1 eq " " ? "." : $a{fg});
        }
      }
      print "$out\n" if $y >= $from && $y <= $to;
      last if $y >= $to;
    }' "$which" "$from" "$to"
}

# The page number (first record) of the book page with the given name, as
# the book tool lists it.
session_page_number() {
  "$LARDER_BIN/larder-book" pages "$TERM_DIR" |
    awk -v name="$1" '{ line = $0; sub(/^ *[0-9]+  [A-Z]  /, "", line);
      sub(/ +prev .*/, "", line); if (line == name) { print $1; exit } }'
}

# The printout of a document as the reader prints it: 66-line sheets of 5
# empty lines, 57 lines of the document (their line ends and the control
# characters at their ends dropped), and empty lines to the sheet's end.
document_printout() {
  perl -e '
    open my $f, "<:raw", $ARGV[0] or die "$ARGV[0]: $!";
    local $/; my @lines = split /\r\n/, <$f>;
    s/[\x00-\x1f]+\z// for @lines;
    my $out = "";
    do {
      my @sheet = splice @lines, 0, 57;
      $out .= "\r\n" x 5 . join("", map { "$_\r\n" } @sheet) . "\r\n" x (61 - @sheet);
    } while (@lines);
    print $out;' "$1"
}

# A text as rows 1, 24 and 25 centre it: from column 41 less half its length.
centred() { printf '%*s%s' $((40 - ${#1} / 2)) "" "$1"; }

# Waits for a file to appear, up to SECONDS (default 5); fails naming WHAT.
wait_for_path() {  # PATH WHAT [SECONDS]
  local i
  for ((i = 0; i < ${3:-5} * 50; i++)); do
    [ -e "$1" ] && return 0
    sleep 0.02
  done
  fail "no $2"
}
