# The reader ended by a signal while it writes BOOKMARK (strace brings the
# signal at a step of the write): the terminal is given back, the reader
# ends by that signal, and neither a temporary file nor a BOOKMARK is left
# in the book's folder.
source "$(dirname "$0")/session_lib.sh"

# The steps of the write: the bytes written and the mode set (fchmod), the
# file flushed (fsync), and the rename kept from happening.
for step in "fchmod:signal=SIGHUP 129" "fsync:signal=SIGTERM 143" \
  "rename:error=EINTR:signal=SIGHUP 129"; do
  inject=${step% *} status=${step#* }
  session_start
  term_wait_text "Press any key to continue."
  session_ready
  session_key Space "PgDn-Next"
  pid=$(session_pid)
  strace -qq -o /dev/null -e trace=fchmod,fsync,rename -e inject="$inject" -p "$pid" 2>/dev/null &
  tracer=$!
  for ((i = 0; i < 200; i++)); do
    [ "$(awk '/^TracerPid:/ { print $2 }' "/proc/$pid/status")" != 0 ] && break
    sleep 0.01
  done
  session_key End "Do you want to leave a BOOKMARK?"
  term_send y
  got=$(term_wait_exit)
  wait "$tracer" 2>/dev/null
  [ "$got" = "$status" ] || fail "$inject: exit status $got, wanted $status"
  term_check_restored
  left=$(cd "$TERM_DIR" && ls -A | grep '^\.BOOKMARK' || true)
  [ -z "$left" ] || fail "$inject: left $left"
  [ ! -e "$TERM_DIR/BOOKMARK" ] || fail "$inject: a BOOKMARK although it was never renamed"
  term_stop
done
