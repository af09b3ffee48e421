# Esc while a document line waits for a slow printer stops the printout
# after that line: the reader reads the keyboard while the line waits, so
# the look after the line takes the Esc. The stand-in lp lets the reader
# fill the pipe until a line waits, notes how many bytes the reader has
# written by then, presses Esc itself, and only reads on a second later;
# the job then holds exactly one line more than those bytes (the one that
# waited), no line begun after the Esc.
source "$(dirname "$0")/session_lib.sh"

mkdir -p "$TERM_DIR/bin" "$TERM_DIR/tools"
for tool in sh perl; do ln -s "$(command -v $tool)" "$TERM_DIR/tools/$tool"; done
cat >"$TERM_DIR/bin/lp" <<LP
#!/bin/sh
exec perl "$TERM_DIR/lp.pl"
LP
cat >"$TERM_DIR/lp.pl" <<PL
binmode STDIN; binmode STDOUT;
my \$got = "";
while (length(\$got) < 2000) {
  sysread(STDIN, my \$b, 64) or last;
  \$got .= \$b;
  select undef, undef, undef, 0.01;
}
# The bytes waiting in the pipe (FIONREAD) stay the same for 0.3 s: the
# reader waits with a line that does not fit.
my (\$waiting, \$same) = (-1, 0);
while (\$same < 15) {
  my \$n = pack("L", 0);
  ioctl(STDIN, 0x541B, \$n) or die "FIONREAD: \$!";
  \$n = unpack("L", \$n);
  if (\$n == \$waiting) { \$same++ } else { (\$waiting, \$same) = (\$n, 0) }
  select undef, undef, undef, 0.02;
}
open my \$note, ">", "$TERM_DIR/written" or die;
print \$note length(\$got) + \$waiting;
close \$note;
system("$(command -v tmux)", "-S", "$TERM_SOCK", "send-keys", "-t", "t", "Escape");
select undef, undef, undef, 1.0;
while (sysread(STDIN, my \$b, 4096)) { \$got .= \$b }
open my \$job, ">", "$TERM_DIR/job.tmp" or die;
print \$job \$got;
close \$job;
rename "$TERM_DIR/job.tmp", "$TERM_DIR/job";
PL
chmod +x "$TERM_DIR/bin/lp"

session_start env PATH="$TERM_DIR/bin:$TERM_DIR/tools"
perl -e 'printf "Line %03d of a long document, printed at the pace of lp.\r\n", $_ for 1 .. 450' \
  >"$TERM_DIR/MEASURES.DOC"
term_wait_text "Press any key to continue."
session_ready
session_key Space "PgDn-Next"
session_key B "Warm bowls"
session_key b "ROASTED TOMATO SOUP"
session_key Enter "Reading text file"
session_key '*' "Ready the printer"
term_send Space
wait_for_path "$TERM_DIR/job" "the printer job" 15
written=$(cat "$TERM_DIR/written")
after=$(tail -c +"$((written + 1))" "$TERM_DIR/job" | od -An -c | tr -d ' \n')
[[ $after =~ ^[^\\]*(\\r\\n)$ ]] && [ "$(grep -o '\\r\\n' <<<"$after" | wc -l)" = 1 ] ||
  fail "after the $written bytes sent before Esc the job holds: ${after:0:300}"
term_wait_text "ROASTED TOMATO SOUP" 5
session_idle
term_send End
term_wait_text "Do you want to leave a BOOKMARK?"
session_ready
term_send n
[ "$(term_wait_exit)" = 0 ] || fail "the reader did not end normally"
