# Printing through lp: a printout is one lp job with the bytes sent (code
# page 437 above 127 as UTF-8, CR LF kept), whatever lp prints never shows;
# no lp on PATH is error 68, an lp that fails is error 25.
source "$(dirname "$0")/lib.sh"

mkdir -p "$TERM_DIR/good" "$TERM_DIR/bad" "$TERM_DIR/none"
cat >"$TERM_DIR/good/lp" <<LP
#!/bin/sh
n=\$(ls "$TERM_DIR"/job.* 2>/dev/null | wc -l)
cat >"$TERM_DIR/job.\$n"
echo "request id is stand-in-1 (1 file(s))"
echo "a message on stderr" >&2
LP
cat >"$TERM_DIR/bad/lp" <<'LP'
#!/bin/sh
cat >/dev/null
echo "lp: The printer or class does not exist." >&2
exit 1
LP
chmod +x "$TERM_DIR/good/lp" "$TERM_DIR/bad/lp"
# The tools the stand-in needs, and nothing called lp.
for tool in sh cat ls wc echo; do ln -s "$(command -v $tool)" "$TERM_DIR/none/$tool"; done

run_with_path() {
  term_start env PATH="$1" "$LARDER_BIN/console_demo"
  term_wait_text ready
  term_send p
}

run_with_path "$TERM_DIR/good:$TERM_DIR/none"
term_wait_text printed
term_send p
term_wait_text "112 112"
term_screen | grep -q "request id" && fail "lp's output reached the screen"
term_screen | grep -q "stderr" && fail "lp's stderr reached the screen"
term_send q
term_wait_exit >/dev/null
[ "$(ls "$TERM_DIR"/job.* | wc -l)" = 2 ] || fail "two printouts did not make two jobs"
printf 'Line one \xc2\xa3\xce\x98\xe2\x96\x91\r\nLine two\r\n' >"$TERM_DIR/want"
cmp -s "$TERM_DIR/want" "$TERM_DIR/job.0" || fail "job bytes: $(od -c "$TERM_DIR/job.0")"
cmp -s "$TERM_DIR/want" "$TERM_DIR/job.1" || fail "second job bytes differ"
term_stop

run_with_path "$TERM_DIR/none"
term_wait_text "printer error 68"
term_send q
term_wait_exit >/dev/null
term_stop

run_with_path "$TERM_DIR/bad:$TERM_DIR/none"
term_wait_text "printer error 25"
term_screen | grep -q "does not exist" && fail "lp's complaint reached the screen"
term_send q
term_wait_exit >/dev/null
