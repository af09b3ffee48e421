# Glyphs and colours in a real terminal: control codes and box drawing show
# as their PC glyphs, the sixteen colours keep their PC meaning (1 blue,
# 4 red, 6 brown) as the nearest colours of a 256-colour terminal, blink is
# blink; with NO_COLOR the same screen uses intensity, reverse and underline.
source "$(dirname "$0")/lib.sh"

term_start "$LARDER_BIN/console_demo"
term_wait_text ready

[ "$(term_row 3)" = "☺☻♥♦♣♠•◘♂♀♪♫←⌂░▒▓╔═╗║╚╝£ßπ√" ] || fail "row 3 glyphs: $(term_row 3)"

# PC colour -> nearest xterm colour: black, blue, green, cyan, red, magenta,
# brown, light grey, dark grey, ... white.
expected=(16 19 34 37 124 127 130 248 240 63 83 87 203 207 227 231)
for pc in $(seq 0 15); do
  got=$(term_cell_sgr 5 $((pc + 1)))
  [ "$got" = "fg=${expected[$pc]} bg=16" ] || fail "foreground $pc: $got"
done
for pc in $(seq 0 7); do
  got=$(term_cell_sgr 6 $((pc + 1)))
  [ "$got" = "fg=231 bg=${expected[$pc]}" ] || fail "background $pc: $got"
done
[ "$(term_cell_sgr 7 1)" = "fg=227 bg=124 blink" ] || fail "blink: $(term_cell_sgr 7 1)"
# The screen sits at the top left; nothing is drawn beyond it.
[ "$(term_row 25)" = "ready" ] || fail "row 25: $(term_row 25)"
term_send q
term_wait_exit >/dev/null
term_tmux kill-server

rm -f "$TERM_DIR/status"
term_start env NO_COLOR=1 "$LARDER_BIN/console_demo"
term_wait_text ready
# Light grey on blue: plain; bright white on blue: bold; grey on black
# foreground 1 (blue): underlined; black on light grey: reverse.
[ "$(term_cell_sgr 1 1)" = "fg=default bg=default bold" ] || fail "mono bright: $(term_cell_sgr 1 1)"
[ "$(term_cell_sgr 5 2)" = "fg=default bg=default underline" ] ||
  fail "mono underline: $(term_cell_sgr 5 2)"
[ "$(term_cell_sgr 5 8)" = "fg=default bg=default" ] || fail "mono normal: $(term_cell_sgr 5 8)"
[ "$(term_cell_sgr 6 8)" = "fg=default bg=default bold reverse" ] ||
  fail "mono reverse: $(term_cell_sgr 6 8)"
[ "$(term_cell_sgr 7 1)" = "fg=default bg=default blink bold" ] ||
  fail "mono blink: $(term_cell_sgr 7 1)"
term_send q
term_wait_exit >/dev/null
