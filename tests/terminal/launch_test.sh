# The reader started with a folder, in a real terminal: a shelf of books to
# choose from and back to it after quitting one; a folder without a book,
# told before the screen is taken; printouts kept as numbered files, by
# --print-to (~/ the home folder, a missing folder made) and by
# LARDER_PRINT_TO; a printout that fails brings the printer notice, and its
# reason is told when the reader ends.
source "$(dirname "$0")/session_lib.sh"


# --- The shelf: two copies of the sample book and one that cannot be read.
mkdir -p "$TERM_DIR/shelf/first" "$TERM_DIR/shelf/second" "$TERM_DIR/shelf/broken/ISSUE"
cp "$SESSION_BOOK"/* "$TERM_DIR/shelf/first/"
cp "$SESSION_BOOK"/* "$TERM_DIR/shelf/second/"
term_start "$LARDER_BIN/larder" shelf
term_wait_text "LARDER BOOKSHELF"
session_idle
session_expect "shelf row 1" "$(term_row 1)" \
  "  LARDER BOOKSHELF                                                     3 books"
session_expect "shelf rows 7-9" "$(term_screen | sed -n 7,9p)" \
  "         A    Bad file name              broken
         B    LARDER SAMPLE ············ first
         C    LARDER SAMPLE ············ second"
session_expect "shelf row 25" "$(term_row 25)" "$(centred "◄─┘ or /-Search  End-Quit")"
session_expect "shelf band" "$(session_colours bg 1)" "$(session_uniform 1 1)"
session_expect "shelf bars" "$(session_colours bg 24 25)" "$(session_uniform 4 2)"

# B opens the first copy at its title screen; End and no bookmark come back.
session_key b "Press any key to continue."
session_key Space "PgDn-Next"
session_key End "Do you want to leave a BOOKMARK?"
session_key n "LARDER BOOKSHELF"
[ ! -e "$TERM_DIR/shelf/first/BOOKMARK" ] || fail "a bookmark after No"
# C and a bookmark: it is left in the second copy's folder.
session_key c "Press any key to continue."
session_key Space "PgDn-Next"
session_key End "Do you want to leave a BOOKMARK?"
session_key y "LARDER BOOKSHELF"
[ -e "$TERM_DIR/shelf/second/BOOKMARK" ] || fail "no bookmark in the second book's folder"
[ ! -e "$TERM_DIR/shelf/BOOKMARK" ] || fail "a bookmark in the shelf's folder"
term_send End
[ "$(term_wait_exit)" = 0 ] || fail "leaving the shelf did not end normally"
term_check_restored
term_stop

# --- A folder without a book: one line naming it, and the screen never
# taken.
mkdir -p "$TERM_DIR/empty"
term_start "$LARDER_BIN/larder" empty
[ "$(term_wait_exit)" = 1 ] || fail "no book did not end with status 1"
session_expect "the end of a folder without a book" "$(term_tmux capture-pane -p -J -t t | grep -v '^$')" \
  "larder: empty: no book here: it has no ISSUE, nor do the folders in it (see larder --help)"
term_check_restored
term_stop

# --- Printouts into files: the contents page, then a document.
mkdir -p "$TERM_DIR/book" "$TERM_DIR/out"
cp "$SESSION_BOOK"/* "$TERM_DIR/book/"
wait_for_file() { wait_for_path "$1" "printout $1"; }
term_start "$LARDER_BIN/larder" --print-to out book
term_wait_text "Press any key to continue."
session_ready
session_key Space "PgDn-Next"
# The page's rows 2 to 23 as the screen shows them, outside ASCII as "*".
term_tmux capture-pane -p -N -t t | sed -n 2,23p |
  perl -CS -pe 's/[^\x20-\x7e\n]/*/g; s/\n/\r\n/' >"$TERM_DIR/want-page"
term_send '*'
wait_for_file "$TERM_DIR/out/printout-0001.txt"
session_idle
cmp -s "$TERM_DIR/want-page" "$TERM_DIR/out/printout-0001.txt" ||
  fail "the page printout differs: $(diff <(tr -d '\r' <"$TERM_DIR/want-page") <(tr -d '\r' <"$TERM_DIR/out/printout-0001.txt"))"

session_key B "Warm bowls"
session_key b "ROASTED TOMATO SOUP"
session_key Enter "Reading text file"
session_key '*' "Ready the printer"
# 66-line sheets: 5 empty lines, 57 of the document, empty lines to the end.
document_printout "$TERM_DIR/book/MEASURES.DOC" >"$TERM_DIR/want-document"
term_send Space
term_wait_row 24 ""
session_idle
wait_for_file "$TERM_DIR/out/printout-0002.txt"
cmp -s "$TERM_DIR/want-document" "$TERM_DIR/out/printout-0002.txt" ||
  fail "the document printout differs: $(diff <(tr -d '\r' <"$TERM_DIR/want-document") <(tr -d '\r' <"$TERM_DIR/out/printout-0002.txt"))"
session_expect "printouts" "$(ls "$TERM_DIR/out")" "printout-0001.txt
printout-0002.txt"
# The bookmark goes into the book's folder, not the one larder started in.
session_key Escape "ROASTED TOMATO SOUP"
session_key End "Do you want to leave a BOOKMARK?"
term_send y
[ "$(term_wait_exit)" = 0 ] || fail "quitting the book did not end normally"
[ -e "$TERM_DIR/book/BOOKMARK" ] || fail "no bookmark in the book's folder"
[ ! -e "$TERM_DIR/BOOKMARK" ] || fail "a bookmark in the folder larder started in"
term_stop

# LARDER_PRINT_TO: the same, numbered on from what the folder holds (the
# bookmark asks first: S starts from the beginning).
term_start env LARDER_PRINT_TO=out "$LARDER_BIN/larder" book
term_wait_text "Resume at bookmark"
session_ready
session_key s "Press any key to continue."
session_key Space "PgDn-Next"
term_send '*'
wait_for_file "$TERM_DIR/out/printout-0003.txt"
session_idle
cmp -s "$TERM_DIR/want-page" "$TERM_DIR/out/printout-0003.txt" || fail "the third printout differs"
term_stop

# ~/ in --print-to is the home folder (no shell expands it there), and a
# missing folder is made at start.
rm -f "$TERM_DIR/book/BOOKMARK"
term_start env HOME="$TERM_DIR/home" "$LARDER_BIN/larder" --print-to=~/prints/new book
term_wait_text "Press any key to continue."
[ -d "$TERM_DIR/home/prints/new" ] || fail "--print-to=~/prints/new was not made in the home folder"
term_stop

# From the opening screen: the next page, "*" there, the printer notice
# given up with Esc, then End without a bookmark; the reader ends normally.
print_fails_then_quit() {
  session_ready
  session_key Space "PgDn-Next"
  term_send '*'
  term_wait_row 25 "             Please ready the printer.  Press any key to continue."
  session_ready
  term_send Escape
  term_wait_row 25 ""
  session_ready
  session_key End "Do you want to leave a BOOKMARK?"
  term_send n
  [ "$(term_wait_exit)" = 0 ] || fail "quitting after a failed printout did not end normally"
}

# A print folder that goes away while the reader runs: the printer notice,
# Esc gives up, and at the end the reason is told below the screen.
term_start "$LARDER_BIN/larder" --print-to gone book
term_wait_text "Press any key to continue."
rmdir "$TERM_DIR/gone"
print_fails_then_quit
session_expect "the reason after the end" "$(term_tmux capture-pane -p -J -t t | grep -v '^$')" \
  "larder: printing failed: gone: No such file or directory"
term_stop

# No lp on PATH: the reason says so.
mkdir -p "$TERM_DIR/no-lp"
term_start env PATH="$TERM_DIR/no-lp" "$LARDER_BIN/larder" book
term_wait_text "Press any key to continue."
print_fails_then_quit
session_expect "the reason lp failed" "$(term_tmux capture-pane -p -J -t t | grep -v '^$')" \
  "larder: printing failed: lp: no such command on PATH (the package cups-client has it; --print-to saves printouts as files instead)"
