# Glyphs and colours in a real terminal: control codes and box drawing show
# as their PC glyphs, the sixteen colours keep their PC meaning (1 blue,
# 4 red, 6 brown) as the nearest colours of a 256-colour terminal, exactly
# on a direct-colour one, as ANSI numbers on an 8-colour one; blink is
# blink; with NO_COLOR or no colours the screen uses intensity, reverse and
# underline, and without UTF-8 ASCII stand-ins.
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
term_stop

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
term_stop

# A direct-colour terminal, by its terminfo entry or by COLORTERM: the
# adapter's exact colours (black as 1,0,0, which such terminals would
# otherwise take as palette colour 0).
cga=(010000 0000aa 00aa00 00aaaa aa0000 aa00aa aa5500 aaaaaa
     555555 5555ff 55ff55 55ffff ff5555 ff55ff ffff55 ffffff)
for setting in TERM=tmux-direct COLORTERM=truecolor; do
  term_start env "$setting" "$LARDER_BIN/console_demo"
  term_wait_text ready
  for pc in $(seq 0 15); do
    got=$(term_cell_sgr 5 $((pc + 1)))
    [ "$got" = "fg=#${cga[$pc]} bg=#010000" ] || fail "$setting, colour $pc: $got"
  done
  [ "$(term_cell_sgr 6 7)" = "fg=#ffffff bg=#aa5500" ] || fail "$setting, brown: $(term_cell_sgr 6 7)"
  term_send q
  term_wait_exit >/dev/null
  term_stop
done

# An 8-colour terminal: the PC colours by their ANSI numbers, bright ones bold.
term_start env TERM=xterm "$LARDER_BIN/console_demo"
term_wait_text ready
#     cell   PC colour              ANSI
cases=("5 2  fg=4 bg=0"         # 1 blue on black
       "5 5  fg=1 bg=0"         # 4 red
       "5 7  fg=3 bg=0"         # 6 brown
       "5 12 fg=6 bg=0 bold"    # 11 light cyan
       "6 2  fg=7 bg=4 bold"    # white on blue
       "6 5  fg=7 bg=1 bold")   # white on red
for c in "${cases[@]}"; do
  read -r row col want <<<"$c"
  got=$(term_cell_sgr "$row" "$col")
  [ "$got" = "$want" ] || fail "8 colours, cell $row,$col: $got, wanted $want"
done
term_send q
term_wait_exit >/dev/null
term_stop

# A terminal without colours is monochrome; a locale without UTF-8 gets
# ASCII stand-ins for the glyphs.
term_start env TERM=vt100 COLORTERM=truecolor LC_ALL=C LANG=C "$LARDER_BIN/console_demo"
term_wait_text ready
[ "$(term_cell_sgr 6 8)" = "fg=default bg=default bold reverse" ] ||
  fail "no colours: $(term_cell_sgr 6 8)"
# Faces o, suits and signs *, arrows < ^, shades #, box lines + - |.
[ "$(term_row 3)" = "oo*****#****<^###+-+|++LBpv" ] || fail "ASCII row 3: $(term_row 3)"
term_send q
term_wait_exit >/dev/null
