# The reader itself: started in a folder without ISSUE it ends with the
# report "File not found", readable on the restored terminal, a line that
# names the folder, and a status other than 0. Without a terminal it says
# so in one line and exits 2.
source "$(dirname "$0")/lib.sh"

term_start "$LARDER_BIN/larder"
status=$(term_wait_exit)
[ "$status" != 0 ] || fail "the reader ended with status 0 without ISSUE"
term_check_restored
# The report and the line naming the folder, nothing else: no stray
# messages from the sound or the terminal libraries.
want="File not found
larder: no book in \"$(cd "$TERM_DIR" && pwd -P)\" (it has no ISSUE); see larder --help"
[ "$(term_tmux capture-pane -p -J -t t | grep -v '^$')" = "$want" ] ||
  fail "not just the report and the folder after the end"

# Not a terminal: nothing is touched, one line on stderr, status 2.
out=$("$LARDER_BIN/larder" </dev/null 2>"$TERM_DIR/err")
status=$?
[ "$status" = 2 ] || fail "without a terminal: status $status"
[ -z "$out" ] || fail "without a terminal: wrote to stdout"
[ "$(wc -l <"$TERM_DIR/err")" = 1 ] || fail "without a terminal: $(cat "$TERM_DIR/err")"
# stdout redirected while stdin is a terminal: the same.
term_stop
term_start sh -c "\"$LARDER_BIN/larder\" >out 2>err; echo \$? >code"
term_wait_exit >/dev/null
[ "$(cat "$TERM_DIR/code")" = 2 ] || fail "stdout not a terminal: status $(cat "$TERM_DIR/code")"
[ ! -s "$TERM_DIR/out" ] || fail "stdout not a terminal: wrote $(cat "$TERM_DIR/out")"
