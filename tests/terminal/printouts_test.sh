# Printouts that meet trouble, in a real terminal through a stand-in lp on
# a PATH that holds nothing else called lp:
# - a page printout with lp missing for one, two or three attempts, and then
#   back, sends exactly the screen's rows at the attempt that succeeds; so
#   does "*" after Esc at the printer notice, and the bad-page-type line
#   after Esc there is that line alone;
# - a document printout to an lp that reads slowly shows its message while
#   the lines go, Esc stops it after a line, the job holds the lines sent,
#   and the next printout goes on counting on the same sheet;
# - an lp that goes away in the middle of a document brings the printer
#   notice, and after a key the printout is one whole job.
source "$(dirname "$0")/session_lib.sh"

mkdir -p "$TERM_DIR/bin" "$TERM_DIR/tools"
for tool in sh cat mv ls wc perl head grep; do ln -s "$(command -v $tool)" "$TERM_DIR/tools/$tool"; done
# Reads its input 64 bytes at a time, 20 times a second.
cat >"$TERM_DIR/slow.pl" <<'PL'
binmode STDIN; binmode STDOUT; $| = 1;
while (read STDIN, my $b, 64) { print $b; select undef, undef, undef, 0.05 }
PL
# Each job is filed once lp's input has ended, as job.0, job.1, ...
cat >"$TERM_DIR/lp.stand-in" <<LP
#!/bin/sh
n=\$(ls "$TERM_DIR" | grep -c '^job\.')
if [ -e "$TERM_DIR/lp-breaks" ]; then
  head -c 3000 >/dev/null
  echo "lp: the printer has gone away" >&2
  exit 1
elif [ -e "$TERM_DIR/lp-slow" ]; then
  perl "$TERM_DIR/slow.pl" >"$TERM_DIR/job-being-written"
else
  cat >"$TERM_DIR/job-being-written"
fi && mv "$TERM_DIR/job-being-written" "$TERM_DIR/job.\$n"
LP
chmod +x "$TERM_DIR/lp.stand-in"
lp_away() { rm -f "$TERM_DIR/bin/lp"; }
lp_back() { cp "$TERM_DIR/lp.stand-in" "$TERM_DIR/bin/lp"; }
lp_back
PRINT_PATH="$TERM_DIR/bin:$TERM_DIR/tools"

jobs() { ls "$TERM_DIR" | grep -c '^job\.'; }

wait_for_job() { wait_for_path "$TERM_DIR/job.$1" "printer job $1" "${2:-5}"; }

# Sends a key and waits until the reader has read it and waits again: a
# key at the printer notice brings the same notice back when the attempt
# fails again, so the screen alone cannot tell.
reads() { sed -n 's/^syscr: //p' "/proc/$(session_pid)/io" 2>/dev/null || echo 0; }
key_taken() {
  local before i
  before=$(reads)
  term_send "$1"
  for ((i = 0; i < 250 && $(reads) == before; i++)); do sleep 0.02; done
  session_ready
}

notice="             Please ready the printer.  Press any key to continue."

session_start env PATH="$PRINT_PATH"
term_wait_text "Press any key to continue."
session_ready
session_key Space "PgDn-Next"
term_tmux capture-pane -p -N -t t | sed -n 2,23p |
  perl -CS -pe 's/[^\x20-\x7e\n]/*/g; s/\n/\r\n/' >"$TERM_DIR/want-page"
session_expect "the page's bytes" "$(wc -c <"$TERM_DIR/want-page")" 1804

# One, two and three attempts without lp, lp back before the last key.
job=0
for failures in 1 2 3; do
  lp_away
  key_taken '*'
  for ((i = 1; i <= failures; i++)); do
    term_wait_row 25 "$notice"
    ((i == failures)) && lp_back
    key_taken Space
  done
  wait_for_job $job
  cmp -s "$TERM_DIR/want-page" "$TERM_DIR/job.$job" ||
    fail "after $failures failures the job differs: $(wc -c <"$TERM_DIR/job.$job") bytes, first row $(head -1 "$TERM_DIR/job.$job" | od -c | head -3)"
  job=$((job + 1))
done

# Esc at the notice gives up; "*" again prints the same bytes.
lp_away
key_taken '*'
term_wait_row 25 "$notice"
key_taken Escape
lp_back
session_expect "jobs after Esc at the notice" "$(jobs)" $job
key_taken '*'
wait_for_job $job
cmp -s "$TERM_DIR/want-page" "$TERM_DIR/job.$job" || fail "'*' after Esc at the notice sends other bytes"
job=$((job + 1))

# A document to print slowly: eight sheets' worth of lines.
perl -e 'printf "Line %03d of a long document, printed at the pace of lp.\r\n", $_ for 1 .. 450' \
  >"$TERM_DIR/MEASURES.DOC"
# What a printout of it sends when the sheet already holds $1 lines.
printout() {
  perl -e '
    my ($count, $file) = @ARGV;
    open my $f, "<:raw", $file or die "$file: $!";
    local $/; my @lines = split /\r\n/, <$f>;
    my $out = "";
    my $send = sub { $out .= "$_[0]\r\n"; $count++ };
    my $finish = sub { $out .= "\r\n" x (66 - $count) if $count < 66; $count = 0 };
    $send->("") for 1 .. 5;
    for my $line (@lines) {
      if ($count > 61) { $finish->(); $send->("") for 1 .. 5 }
      $send->($line);
    }
    $finish->();
    print $out;' "$1" "$TERM_DIR/MEASURES.DOC"
}
printout 0 >"$TERM_DIR/want-whole"

session_key B "Warm bowls"
session_key b "ROASTED TOMATO SOUP"
session_key Enter "Reading text file"
touch "$TERM_DIR/lp-slow"
session_key '*' "Ready the printer"
term_send Space
term_wait_row 24 "$(centred "Printing...press ESC to stop.")"
# lp is reading: the message is up while the lines go.
for ((i = 0; i < 250; i++)); do
  [ "$(wc -c <"$TERM_DIR/job-being-written" 2>/dev/null || echo 0)" -ge 2000 ] && break
  sleep 0.02
done
term_send Escape
# Esc ends the printout after the line being sent and closes the viewer.
term_wait_text "ROASTED TOMATO SOUP" 15
wait_for_job $job 15
stopped="$TERM_DIR/job.$job"
size=$(wc -c <"$stopped")
whole=$(wc -c <"$TERM_DIR/want-whole")
[ "$size" -lt "$whole" ] || fail "Esc did not stop the printout ($size of $whole bytes)"
cmp -s "$stopped" <(head -c "$size" "$TERM_DIR/want-whole") ||
  fail "the stopped printout is not the start of the whole"
[ "$(tail -c 2 "$stopped" | od -An -c | tr -d ' ')" = '\r\n' ] || fail "the job ends inside a line"
last=$(tail -c 60 "$stopped" | tr -d '\r' | tail -1)
[[ $last == Line* ]] || fail "the stopped printout ends with \"$last\", not with a document line"
left=$(($(tr -cd '\n' <"$stopped" | wc -c) % 66))
job=$((job + 1))
session_idle

# The next printout, at lp's usual pace, starts where the paper stands.
rm "$TERM_DIR/lp-slow"
session_key Enter "Reading text file"
session_key '*' "Ready the printer"
term_send Space
wait_for_job $job
term_wait_row 24 ""
printout "$left" >"$TERM_DIR/want-next"
cmp -s "$TERM_DIR/want-next" "$TERM_DIR/job.$job" ||
  fail "the next printout does not go on from $left lines: $(diff <(tr -d '\r' <"$TERM_DIR/want-next") <(tr -d '\r' <"$TERM_DIR/job.$job") | head -5)"
job=$((job + 1))

# lp goes away part way through: the notice; a key, and the printout is
# sent again whole as one job.
touch "$TERM_DIR/lp-breaks"
session_key '*' "Ready the printer"
term_send Space
term_wait_row 25 "$notice" 10
session_ready
rm "$TERM_DIR/lp-breaks"
session_expect "jobs after lp went away" "$(jobs)" $job
key_taken Space
wait_for_job $job
term_wait_row 24 ""
cmp -s "$TERM_DIR/want-whole" "$TERM_DIR/job.$job" ||
  fail "the printout sent again is not whole: $(wc -c <"$TERM_DIR/job.$job") of $whole bytes"
job=$((job + 1))
term_stop

# A bad page type after Esc at the notice: the line alone, then the stop.
mkdir "$TERM_DIR/odd"
cat >"$TERM_DIR/odd.book" <<'BOOK'
book
title ODD BOOK
contents contents

page contents
name CONTENTS
type T
next odd
|Contents
|{40*=}{40*#}

page odd
name ODD
type Q
|ODD
BOOK
"$LARDER_BIN/larder-book" build "$TERM_DIR/odd.book" "$TERM_DIR/odd" >/dev/null 2>&1
[ -e "$TERM_DIR/odd/ISSUE" ] || fail "the odd book was not built"
lp_away
term_start env PATH="$PRINT_PATH" sh -c "cd '$TERM_DIR/odd' && exec '$LARDER_BIN/larder'"
term_wait_text "Press any key to continue."
session_ready
session_key Space "Contents"
key_taken '*'
term_wait_row 25 "$notice"
key_taken Escape
lp_back
term_send Space
[ "$(term_wait_exit)" = 1 ] || fail "the reader did not stop on the bad page type"
wait_for_job $job
session_expect "the bad-page-type job" "$(od -An -c "$TERM_DIR/job.$job" | tr -s ' ')" \
  "$(printf 'Bad page type Q\r\n' | od -An -c | tr -s ' ')"
