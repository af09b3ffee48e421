# A terminal smaller than 80 x 25 shows a notice asking for at least
# 80 x 25; made large enough again, the screen comes back as it was. A
# larger terminal shows the screen in its middle, the margin blank in the
# terminal's own colours.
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

# 100 x 31: 10 columns each side, 3 rows above and below.
term_tmux resize-window -t t -x 100 -y 31
term_wait_text "Larder console demo"
term_wait_row 28 "          ready"
term_wait_row 6 "          ☺☻♥♦♣♠•◘♂♀♪♫←⌂░▒▓╔═╗║╚╝£ßπ√"
[ -z "$(term_screen | sed -n '1,3p;29,31p' | tr -d ' \n')" ] ||
  fail "rows above and below the screen are not blank"
for cell in "28 10" "28 91" "2 50" "30 50"; do
  [ "$(term_cell_sgr $cell)" = "fg=default bg=default" ] ||
    fail "margin cell $cell: $(term_cell_sgr $cell)"
done
# Keys still arrive after all this.
term_send a
term_wait_text "97"
term_send q
[ "$(term_wait_exit)" = 0 ] || fail "the demo did not end normally"
