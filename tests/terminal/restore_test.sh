# Every way out gives the terminal back: normal screen, cursor shown,
# cooked mode with echo. A normal end exits 0; Ctrl-C, every other signal
# whose default action ends a process, a crash and an uncaught exception end
# at once by their signal; Ctrl-Z
# suspends and fg brings the screen back intact.
source "$(dirname "$0")/lib.sh"

# How each ending is brought about, and the exit status it must give.
ending() {
  local name=$1 status=$2
  shift 2
  term_start "$LARDER_BIN/console_demo"
  term_wait_text ready
  [ "$(term_tmux display-message -p -t t '#{alternate_on}')" = 1 ] ||
    fail "$name: the demo is not on the alternate screen"
  "$@"
  local got
  got=$(term_wait_exit)
  [ "$got" = "$status" ] || fail "$name: exit status $got, wanted $status"
  term_check_restored
  term_stop
}

send_quit() { term_send q; }
send_ctrl_c() { term_send C-c; }
send_crash() { term_send '!'; }
demo_pid() { pgrep -P "$(term_tmux display-message -p -t t '#{pane_pid}')"; }
send_signal() { kill -s "$1" "$(demo_pid)"; }
send_throw() { term_send x; }

ending quit 0 send_quit
ending ctrl-c 130 send_ctrl_c
ending crash 139 send_crash
ending "uncaught exception" 134 send_throw

# Every signal whose default action ends the process ends it by that same
# signal (status 128 + its number), with the terminal given back first:
# those that end it quietly, those that dump core, and real-time signals.
for sig in HUP TERM USR1 USR2 ALRM VTALRM PROF IO PWR RTMIN RTMAX QUIT TRAP XCPU XFSZ SYS; do
  ending "SIG$sig" $((128 + $(kill -l "$sig"))) send_signal "$sig"
done

# A signal ignored by whoever started the program (as nohup does) stays
# ignored.
term_start bash -c 'trap "" USR1; exec "$0"' "$LARDER_BIN/console_demo"
term_wait_text ready
send_signal USR1
sleep 0.2
term_send q
[ "$(term_wait_exit)" = 0 ] || fail "an ignored SIGUSR1 ended the program"
term_check_restored
term_stop

# Ctrl-Z and fg in a shell with job control.
term_start_shell
term_send "$LARDER_BIN/console_demo" Enter
term_wait_text ready
term_send C-z
term_wait_text Stopped
[ "$(term_tmux display-message -p -t t '#{alternate_on}')" = 0 ] ||
  fail "suspended: the alternate screen is still on"
[ "$(term_tmux display-message -p -t t '#{cursor_flag}')" = 1 ] || fail "suspended: cursor hidden"
term_send "fg" Enter
term_wait_text "Larder console demo"
term_wait_row 3 "☺☻♥♦♣♠•◘♂♀♪♫←⌂░▒▓╔═╗║╚╝£ßπ√"
[ "$(term_cell_sgr 6 2)" = "fg=231 bg=19" ] || fail "after fg, colours: $(term_cell_sgr 6 2)"
term_send b
term_wait_text "98"
term_send q
term_wait_text "demo ended"
term_send 'stty -a > stty; echo "modes ""saved"' Enter
term_wait_text "modes saved"
[ "$(term_tmux display-message -p -t t '#{alternate_on}')" = 0 ] || fail "after fg and quit: alternate screen"
grep -qE '(^| )icanon( |$)' "$TERM_DIR/stty" || fail "after fg and quit: icanon off"
