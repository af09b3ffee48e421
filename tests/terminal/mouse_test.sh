# The mouse in a real terminal, with --mouse or LARDER_MOUSE=1: clicks on
# a menu row, on a key piece of row 25 and on a shelf row, the wheel, and
# the terminal's mouse modes off again after End, Ctrl-C and SIGTERM (and
# never on without the option).
source "$(dirname "$0")/session_lib.sh"

# The pane's mouse modes: press and release reports (1000) and their SGR
# form (1006), as "standard sgr".
mouse_modes() {
  term_tmux display-message -p -t t '#{mouse_standard_flag} #{mouse_sgr_flag}'
}
# A click of the first button at a cell (row, column from 1), and a turn
# of the wheel, as the terminal reports them.
click() { term_send -l $'\e[<0;'"$2;$1M"$'\e[<0;'"$2;$1m"; }
wheel_down() { term_send -l $'\e[<65;'"$2;$1M"; }
# The column (from 1) where a text starts on a row.
column_of() {
  term_row "$1" | TEXT=$2 perl -CS -ne 'my $i = index($_, $ENV{TEXT}); print $i + 1 if $i >= 0' 
}

# Off by default: no mouse modes while the reader runs.
session_start
term_wait_text "Press any key to continue."
session_ready
[ "$(mouse_modes)" = "0 0" ] || fail "mouse modes on without --mouse: $(mouse_modes)"
term_stop

session_restart env LARDER_MOUSE=1
term_wait_text "Press any key to continue."
session_ready
[ "$(mouse_modes)" = "1 1" ] || fail "LARDER_MOUSE=1 did not turn the mouse on: $(mouse_modes)"
session_key Space "C O N T E N T S"
session_idle

# A click on the row of "B  Soups" chooses it.
row=$(term_screen | grep -n ' B    Soups' | cut -d: -f1)
[ -n "$row" ] || fail "no Soups row on the contents page"
click "$row" 40
term_wait_text "Warm bowls for cold days"
session_idle
# A click on the label of "Home-Contents" presses Home.
home=$(column_of 25 "Home-Contents")
[ -n "$home" ] || fail "no Home piece on row 25"
click 25 $((home + 6))
term_wait_text "C O N T E N T S"
session_idle
# The wheel turns the page on, as PgDn does.
wheel_down 12 40
term_wait_text "ABOUT THIS BOOK"
session_idle
# A click on End-Quit, then no bookmark: the mouse modes are off again.
quit=$(column_of 25 "End-Quit")
click 25 "$quit"
term_wait_text "Do you want to leave a BOOKMARK?"
session_ready
term_send n
[ "$(term_wait_exit)" = 0 ] || fail "End did not end the reader normally"
[ "$(mouse_modes)" = "0 0" ] || fail "mouse modes still on after End: $(mouse_modes)"
term_check_restored

# Ctrl-C and SIGTERM turn them off too.
term_stop
term_start "$LARDER_BIN/larder" --mouse
term_wait_text "Press any key to continue."
session_ready
[ "$(mouse_modes)" = "1 1" ] || fail "--mouse did not turn the mouse on: $(mouse_modes)"
term_send C-c
[ "$(term_wait_exit)" = 130 ] || fail "Ctrl-C did not end the reader by its signal"
[ "$(mouse_modes)" = "0 0" ] || fail "mouse modes still on after Ctrl-C: $(mouse_modes)"
term_check_restored

term_stop
term_start "$LARDER_BIN/larder" --mouse
term_wait_text "Press any key to continue."
session_ready
kill -TERM "$(session_pid)"
[ "$(term_wait_exit)" = 143 ] || fail "SIGTERM did not end the reader by its signal"
[ "$(mouse_modes)" = "0 0" ] || fail "mouse modes still on after SIGTERM: $(mouse_modes)"
term_check_restored
term_stop

# The shelf: a click on the second book's row opens it.
mkdir -p "$TERM_DIR/shelf/first" "$TERM_DIR/shelf/second"
cp "$SESSION_BOOK"/* "$TERM_DIR/shelf/first/"
cp "$SESSION_BOOK"/* "$TERM_DIR/shelf/second/"
printf '2 \r\n\032' >"$TERM_DIR/shelf/second/BOOKMARK"
term_start "$LARDER_BIN/larder" --mouse shelf
term_wait_text "LARDER BOOKSHELF"
session_idle
session_expect "shelf row 8" "$(term_row 8)" \
  "         B    LARDER SAMPLE ············ second             » CONTENTS"
click 8 20
term_wait_text "Resume at bookmark"
session_ready
term_send End
