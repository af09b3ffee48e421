# Keys as the reader receives them from a real terminal: function keys,
# the cursor and editing keys, Backspace, Enter, Esc on its own, and a
# character typed as UTF-8.
source "$(dirname "$0")/lib.sh"

term_start "$LARDER_BIN/console_demo"
term_wait_text ready

# Each case: tmux key names, then the echo (ordinary code, or 0:scan code).
expect=""
add() {
  local want=$1
  shift
  term_send "$@"
  expect+="$want "
  local shown=${expect% }
  term_wait_text "${shown: -60}"
}
add "0:59 0:60 0:61 0:62" F1 F2 F3 F4
add "0:63 0:64 0:65 0:66 0:67 0:68" F5 F6 F7 F8 F9 F10
add "0:72 0:80 0:75 0:77" Up Down Left Right
add "0:73 0:81 0:71 0:79 0:82 0:83" PPage NPage Home End IC DC
add "8 13 27" BSpace Enter Escape
add "0:72" C-Up
add "130" é
add "97" a
term_send q
term_wait_exit >/dev/null
