# The reader itself: started in a folder without ISSUE it says so in one
# line naming the folder, before it takes the screen, and ends with status
# 1. Without a terminal it says so in one line and exits 2.
source "$(dirname "$0")/lib.sh"

term_start "$LARDER_BIN/larder"
status=$(term_wait_exit)
[ "$status" = 1 ] || fail "the reader ended with status $status without ISSUE"
term_check_restored
# The line naming the folder, nothing else: no stray messages from the
# sound or the terminal libraries.
want="larder: $(cd "$TERM_DIR" && pwd -P): no book here: it has no ISSUE, nor do the folders in it (see larder --help)"
[ "$(term_tmux capture-pane -p -J -t t | grep -v '^$')" = "$want" ] ||
  fail "not just the report and the folder after the end"

# Not a terminal: nothing is touched, one line on stderr, status 2.
# (A folder with a book file: a folder without one is told first.)
mkdir -p "$TERM_DIR/book"
echo x >"$TERM_DIR/book/ISSUE"
out=$("$LARDER_BIN/larder" "$TERM_DIR/book" </dev/null 2>"$TERM_DIR/err")
status=$?
[ "$status" = 2 ] || fail "without a terminal: status $status"
[ -z "$out" ] || fail "without a terminal: wrote to stdout"
[ "$(wc -l <"$TERM_DIR/err")" = 1 ] || fail "without a terminal: $(cat "$TERM_DIR/err")"
# stdout redirected while stdin is a terminal: the same.
term_stop
term_start sh -c "\"$LARDER_BIN/larder\" book >out 2>err; echo \$? >code"
term_wait_exit >/dev/null
[ "$(cat "$TERM_DIR/code")" = 2 ] || fail "stdout not a terminal: status $(cat "$TERM_DIR/code")"
[ ! -s "$TERM_DIR/out" ] || fail "stdout not a terminal: wrote $(cat "$TERM_DIR/out")"
term_stop

# A TERM that cannot be used: one line that names it and suggests a type
# that works, status 2, and the screen never taken.
for setting in "TERM=" "TERM=no-such-term" "TERM=dumb"; do
  term_start env "$setting" "$LARDER_BIN/larder" book
  [ "$(term_wait_exit)" = 2 ] || fail "$setting: not status 2"
  term_check_restored
  case $setting in
    TERM=) want="larder: TERM is not set; set it to the terminal's type, such as TERM=xterm-256color" ;;
    TERM=no-such-term) want="larder: TERM=no-such-term: no such terminal type here (no terminfo entry); try TERM=xterm-256color" ;;
    TERM=dumb) want="larder: TERM=dumb: this terminal type cannot move the cursor; try TERM=xterm-256color" ;;
  esac
  [ "$(term_tmux capture-pane -p -J -t t | grep -v '^$')" = "$want" ] ||
    fail "$setting: $(term_tmux capture-pane -p -J -t t | grep -v '^$')"
  term_stop
done

# A damaged book: after the report, one more line names the file and the
# record last read. (The contents page's header, record 2, without the
# separators of its fields: the reader looks for them in record 3 too.)
mkdir -p "$TERM_DIR/damaged"
cp "$LARDER_BIN/../sample"/* "$TERM_DIR/damaged/"
printf 'H%127s' '' | dd of="$TERM_DIR/damaged/ISSUE" bs=128 seek=1 conv=notrunc status=none
term_start "$LARDER_BIN/larder" damaged
term_wait_text "Press any key to continue."
term_send x
[ "$(term_wait_exit)" = 1 ] || fail "a damaged book did not end with status 1"
term_check_restored
want="Illegal function call
larder: damaged/ISSUE: record 3: Illegal function call"
[ "$(term_tmux capture-pane -p -J -t t | grep -v '^$')" = "$want" ] ||
  fail "the end of a damaged book: $(term_tmux capture-pane -p -J -t t | grep -v '^$')"
