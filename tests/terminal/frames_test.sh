# The reader's output and start in a real terminal: every page turn reaches
# the terminal in one write (and the frame file in few), and nothing of the sound library is loaded before the first tone;
# the first page's clicks load it when it is installed.
source "$(dirname "$0")/session_lib.sh"

maps_sound() { grep -c -E 'libSDL2|libasound|libpulse' "/proc/$1/maps"; }

session_start
term_wait_text "Press any key to continue."
session_ready
pid=$(session_pid)
[ -n "$pid" ] || fail "no reader process"
[ "$(maps_sound "$pid")" = 0 ] || fail "sound libraries loaded before any tone:
$(grep -E 'libSDL2|libasound|libpulse' "/proc/$pid/maps" | awk '{ print $6 }' | sort -u)"

term_send Space
term_wait_text "Contents"
session_idle
sleep 0.5  # the clicks have been played (or found no device)
if ldconfig -p | grep -q 'libasound.so.2 '; then
  [ "$(maps_sound "$pid")" != 0 ] || fail "the first page's clicks did not load the sound library"
fi

# Page turns: PgDn through four pages, with strace counting the writes to
# the terminal (descriptor 1) of all the reader's threads.
strace -qq -f -e trace=write -e signal=none -o "$TERM_DIR/trace" -p "$pid" 2>/dev/null &
tracer=$!
for ((i = 0; i < 200; i++)); do
  [ "$(awk '/^TracerPid:/ { print $2 }' "/proc/$pid/status")" != 0 ] && break
  sleep 0.01
done
for turn in 1 2 3 4; do
  row1=$(term_row 1)
  term_send NPage
  for ((i = 0; i < 200; i++)); do [ "$(term_row 1)" != "$row1" ] && break; sleep 0.01; done
  [ "$(term_row 1)" != "$row1" ] || fail "page turn $turn: the page did not change"
  session_idle
  sleep 0.3
done
kill "$tracer"
wait "$tracer" 2>/dev/null
# Curses writes each frame into a file in memory first, in pieces as
# large as its buffer (about 2 KiB on 80 x 25): all but each frame's last
# are full ones, not a piece for every cursor move.
frame_fd=$(find "/proc/$pid/fd" -lname '/memfd:larder-frame*' -printf '%f\n' | head -1)
[ -n "$frame_fd" ] || fail "no frame file among the reader's descriptors"
read -r pieces bytes < <(awk -v fd="$frame_fd" '$2 ~ "^write\\(" fd "," { n++; b += $NF }
  END { print n + 0, b + 0 }' "$TERM_DIR/trace")
((pieces <= bytes / 1024 + 4)) || fail "4 page turns of $bytes bytes took $pieces writes to the frame file"
frames=$(grep -c 'write(1,' "$TERM_DIR/trace")
[ "$frames" = 4 ] || fail "4 page turns took $frames writes to the terminal:
$(grep 'write(1,' "$TERM_DIR/trace" | cut -c1-100)"
term_send q
