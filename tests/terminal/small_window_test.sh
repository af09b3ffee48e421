# The most common window, 80 x 24: the reader asks the terminal once, at
# start, to grow to 80 x 25 (CSI 8 ; 25 ; 80 t), shows a notice that says
# how to leave, and End leaves from it; as soon as the window has 25 rows
# the reader goes on. (tmux does not grow on the request, so the notice
# stays until the test resizes the window.)
source "$(dirname "$0")/session_lib.sh"

mkdir -p "$TERM_DIR/book"
cp "$SESSION_BOOK"/* "$TERM_DIR/book/"

# 80 x 24, the writes traced: the request among them, once.
# (LeakSanitizer cannot run under ptrace.)
term_start sh -c "stty rows 24 cols 80; ASAN_OPTIONS=detect_leaks=0 exec strace -qq -e trace=write -e signal=none -s 64 \
  -o \"$TERM_DIR/trace\" \"$LARDER_BIN/larder\" book"
term_wait_text "at least 80 x 25."
notice=$(term_screen | grep -v '^$' | sed 's/^ *//')
session_expect "the notice" "$notice" "Please make this window
at least 80 x 25.
(now 80 x 24)
End or Ctrl-C leaves."
# Other keys are not taken; End leaves, with status 0 and the terminal
# given back.
term_send Space PgDn
term_send End
[ "$(term_wait_exit)" = 0 ] || fail "End at the notice did not end the reader normally"
term_check_restored
requests=$(grep -c '\\33\[8;25;80t' "$TERM_DIR/trace")
[ "$requests" = 1 ] || fail "the size request was sent $requests times: $(grep -o '\\33\[8;[0-9;]*t' "$TERM_DIR/trace")"
[ ! -e "$TERM_DIR/book/BOOKMARK" ] || fail "leaving at the notice left a bookmark"
term_stop

# The window grows: the reader goes on at once, at its title screen.
term_start sh -c "stty rows 24 cols 80; exec \"$LARDER_BIN/larder\" book"
term_wait_text "at least 80 x 25."
term_tmux resize-window -t t -x 80 -y 24
term_tmux resize-window -t t -x 80 -y 25
term_wait_text "Press any key to continue."
term_wait_gone "at least 80 x 25."
term_stop

# A window large enough is sent no request.
term_start env ASAN_OPTIONS=detect_leaks=0 strace -qq -e trace=write -e signal=none -s 64 -o "$TERM_DIR/trace" "$LARDER_BIN/larder" book
term_wait_text "Press any key to continue."
! grep -q '\\33\[8;' "$TERM_DIR/trace" || fail "a window of 80 x 25 was asked to grow"
