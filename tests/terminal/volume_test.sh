# Books read in place in a real terminal: the sample book from a 1.44 MB
# diskette image and from a zip shows the same first screens as from its
# folder; quitting with a bookmark leaves the image byte for byte as it was
# and the bookmark in the state folder ($XDG_STATE_HOME), and the next start
# asks to resume there; a shelf lists each book inside the images and
# archives beside its folders, and an archive of several books is a shelf
# of them; a damaged image is one line and status 1.
source "$(dirname "$0")/session_lib.sh"

state="$TERM_DIR/state"
mkdir -p "$TERM_DIR/folder"
cp "$SESSION_BOOK"/* "$TERM_DIR/folder/"
mformat -C -f 1440 -i "$TERM_DIR/book.img" :: || fail "mformat failed"
mcopy -i "$TERM_DIR/book.img" "$SESSION_BOOK"/* :: || fail "mcopy failed"
mkdir -p "$TERM_DIR/zipped/COOKBOOK"
cp "$SESSION_BOOK"/* "$TERM_DIR/zipped/COOKBOOK/"
(cd "$TERM_DIR/zipped" && zip -qr ../book.zip COOKBOOK) || fail "zip failed"

# Reads a book from the opening screen to the contents page and quits it
# with a bookmark there; keeps both screens as NAME.opening, NAME.contents.
read_and_bookmark() {
  local name=$1
  shift
  term_start env XDG_STATE_HOME="$state" "$LARDER_BIN/larder" "$@"
  term_wait_text "Press any key to continue."
  session_ready
  term_screen >"$TERM_DIR/$name.opening"
  term_send Space
  term_wait_text "Contents"
  session_idle
  term_screen >"$TERM_DIR/$name.contents"
  term_send End
  term_wait_text "Do you want to leave a BOOKMARK?"
  session_ready
  term_send y
  session_expect "$name: exit status" "$(term_wait_exit)" 0
  term_check_restored
  term_stop
}

read_and_bookmark folder folder
[ -e "$TERM_DIR/folder/BOOKMARK" ] || fail "no bookmark in the folder"

for kind in img zip; do
  rm -rf "$state"
  cp "$TERM_DIR/book.$kind" "$TERM_DIR/before.$kind"
  read_and_bookmark "$kind" "book.$kind"
  for screen in opening contents; do
    cmp -s "$TERM_DIR/folder.$screen" "$TERM_DIR/$kind.$screen" ||
      fail "$kind: the $screen screen differs from the folder's: $(diff "$TERM_DIR/folder.$screen" "$TERM_DIR/$kind.$screen")"
  done
  cmp -s "$TERM_DIR/before.$kind" "$TERM_DIR/book.$kind" || fail "$kind: the file was changed"
  marks=("$state"/larder/bookmarks/*)
  [ ${#marks[@]} = 1 ] && [ -f "${marks[0]}" ] || fail "$kind: not one bookmark in the state folder"
  cmp -s "$TERM_DIR/folder/BOOKMARK" "${marks[0]}" ||
    fail "$kind: the bookmark holds $(od -An -c "${marks[0]}")"

  # The next start asks; R resumes at the contents page.
  term_start env XDG_STATE_HOME="$state" "$LARDER_BIN/larder" "book.$kind"
  term_wait_text "Resume at bookmark, or start from beginning? (R or S)"
  session_ready
  term_send r
  term_wait_text "Contents"
  session_idle
  cmp -s <(term_screen) "$TERM_DIR/folder.contents" || fail "$kind: resumed elsewhere"
  term_send End
  term_wait_text "Do you want to leave a BOOKMARK?"
  session_ready
  term_send n
  session_expect "$kind: exit status after N" "$(term_wait_exit)" 0
  [ ! -e "${marks[0]}" ] || fail "$kind: the bookmark is still there after N"
  cmp -s "$TERM_DIR/before.$kind" "$TERM_DIR/book.$kind" || fail "$kind: the file was changed"
  term_stop
done

# --- A shelf: a folder of books beside an image and a zip of two books.
mkdir -p "$TERM_DIR/shelf/plain" "$TERM_DIR/two/ONE" "$TERM_DIR/two/TWO"
cp "$SESSION_BOOK"/* "$TERM_DIR/shelf/plain/"
cp "$SESSION_BOOK"/* "$TERM_DIR/two/ONE/"
cp "$SESSION_BOOK"/* "$TERM_DIR/two/TWO/"
cp "$TERM_DIR/book.img" "$TERM_DIR/shelf/disk.img"
(cd "$TERM_DIR/two" && zip -qr ../shelf/pair.zip ONE TWO) || fail "zip failed"
term_start env XDG_STATE_HOME="$state" "$LARDER_BIN/larder" shelf
term_wait_text "LARDER BOOKSHELF"
session_idle
session_expect "shelf rows 7-10" "$(term_screen | sed -n 7,10p)" \
  "         A    LARDER SAMPLE ············ disk.img
         B    LARDER SAMPLE ············ pair.zip/ONE
         C    LARDER SAMPLE ············ pair.zip/TWO
         D    LARDER SAMPLE ············ plain"
session_key c "Press any key to continue."
session_key Space "Contents"
session_key End "Do you want to leave a BOOKMARK?"
session_key y "LARDER BOOKSHELF"
[ ! -e "$TERM_DIR/shelf/BOOKMARK" ] || fail "a bookmark in the shelf's folder"
ls "$state"/larder/bookmarks/pair.zip-TWO-* >/dev/null 2>&1 || fail "no bookmark for pair.zip/TWO"
term_send End
[ "$(term_wait_exit)" = 0 ] || fail "leaving the shelf did not end normally"
term_stop

# --- An archive of several books is a shelf of them, under its name.
term_start env XDG_STATE_HOME="$state" "$LARDER_BIN/larder" shelf/pair.zip
term_wait_text "2 books"
session_idle
session_expect "the archive's shelf, row 1" "$(term_row 1)" \
  "  pair.zip                                                             2 books"
# TWO shows the page its bookmark in the state folder names.
session_expect "the archive's shelf, rows 7-8" "$(term_screen | sed -n 7,8p)" \
  "         A    LARDER SAMPLE ············ pair.zip/ONE
         B    LARDER SAMPLE ············ pair.zip/TWO       » CONTENTS"
term_send End
[ "$(term_wait_exit)" = 0 ] || fail "leaving the archive's shelf did not end normally"
term_stop

# --- A damaged image: one line naming it, status 1.
yes "not a disk" | head -c 2000 >"$TERM_DIR/bad.img"
term_start "$LARDER_BIN/larder" bad.img
[ "$(term_wait_exit)" = 1 ] || fail "a damaged image did not end with status 1"
term_wait_text "larder: bad.img: "
session_expect "the damaged image's line" "$(term_screen | grep -F "larder: bad.img")" \
  "larder: bad.img: the boot sector is not that of a FAT disk"
term_check_restored
