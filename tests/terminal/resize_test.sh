# A terminal smaller than 80 x 25 shows a notice asking for at least
# 80 x 25; made large enough again, the screen comes back as it was. A
# larger terminal shows the screen at the top left and nothing else.
source "$(dirname "$0")/lib.sh"

term_start "$LARDER_BIN/console_demo"
term_wait_text ready

term_tmux resize-window -t t -x 60 -y 20
term_wait_text "at least 80 x 25"
term_wait_gone "Larder console demo"

term_tmux resize-window -t t -x 80 -y 25
term_wait_text "Larder console demo"
term_wait_gone "at least 80 x 25"
term_wait_row 25 "ready"
term_wait_row 3 "☺☻♥♦♣♠•◘♂♀♪♫←⌂░▒▓╔═╗║╚╝£ßπ√"

term_tmux resize-window -t t -x 100 -y 30
term_wait_text "Larder console demo"
term_wait_row 25 "ready"
[ -z "$(term_screen | sed -n '26,30p' | tr -d ' \n')" ] || fail "rows below the screen are not blank"
[ "$(term_cell_sgr 25 81)" = "fg=default bg=default" ] ||
  fail "right of the screen: $(term_cell_sgr 25 81)"
# Keys still arrive after all this.
term_send a
term_wait_text "97"
term_send q
[ "$(term_wait_exit)" = 0 ] || fail "the demo did not end normally"
