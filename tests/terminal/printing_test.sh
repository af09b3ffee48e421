# Printing in a real terminal, through a stand-in lp first on PATH that
# keeps each job it is given: "*" on a page prints the screen's rows 2 to 23
# as one job of 80-character lines with everything outside ASCII as "*";
# a recipe's document opens in the viewer and "*" there prints it as one
# job of 66-line sheets; an lp that fails brings the printer notice, a key
# tries again and Esc gives up.
source "$(dirname "$0")/session_lib.sh"

mkdir -p "$TERM_DIR/bin"
cat >"$TERM_DIR/bin/lp" <<LP
#!/bin/sh
echo attempt >>"$TERM_DIR/attempts"
if [ -e "$TERM_DIR/lp-fails" ]; then
  cat >/dev/null
  echo "lp: The printer or class does not exist." >&2
  exit 1
fi
n=\$(ls "$TERM_DIR"/job.* 2>/dev/null | wc -l)
cat >"$TERM_DIR/job-being-written" && mv "$TERM_DIR/job-being-written" "$TERM_DIR/job.\$n"
LP
chmod +x "$TERM_DIR/bin/lp"

jobs() { find "$TERM_DIR" -maxdepth 1 -name 'job.*' | wc -l; }
attempts() { if [ -e "$TERM_DIR/attempts" ]; then wc -l <"$TERM_DIR/attempts"; else echo 0; fi; }

wait_for_job() { wait_for_path "$TERM_DIR/job.$1" "printer job $1"; }


session_start env PATH="$TERM_DIR/bin:$PATH"
term_wait_text "Press any key to continue."
session_ready
session_key Space "PgDn-Next"

# "*" on the contents page: rows 2 to 23 as the screen shows them, each of
# 80 characters with its trailing blanks, box drawing and the dotted
# leaders as "*", each ending in CR LF; nothing else.
term_tmux capture-pane -p -N -t t | sed -n 2,23p |
  perl -CS -pe 's/[^\x20-\x7e\n]/*/g; s/\n/\r\n/' >"$TERM_DIR/want-page"
term_send '*'
wait_for_job 0
session_idle
session_expect "page job size" "$(wc -c <"$TERM_DIR/job.0")" 1804
cmp -s "$TERM_DIR/want-page" "$TERM_DIR/job.0" ||
  fail "the page job differs from the screen: $(diff <(tr -d '\r' <"$TERM_DIR/want-page") <(tr -d '\r' <"$TERM_DIR/job.0"))"
session_expect "the box's top in the page job" "$(sed -n 2p "$TERM_DIR/job.0")" \
  "  $(printf '%76s' "" | tr ' ' '*')  "$'\r'
session_expect "screen after printing" "$(term_row 25)" "$(centred "PgUp-Back  PgDn-Next  End-Quit  *-Print")"

# Enter on the tomato soup opens its document in the viewer.
session_key B "Warm bowls"
session_key b "ROASTED TOMATO SOUP"
session_key Enter "Reading text file"
session_expect "viewer title" "$(term_row 1)" "$(centred "Reading text file MEASURES.DOC")"
session_expect "viewer's first line" "$(term_row 3)" "$(sed -n '1{s/\r$//;p}' "$TERM_DIR/MEASURES.DOC")"

# "*" asks, any key prints: 5 empty lines, 57 lines of the document, empty
# lines to the 66th, and so on to the last sheet, all one job.
session_key '*' "Ready the printer"
session_expect "printing prompt" "$(term_row 24)" \
  "$(centred "Ready the printer and press SPACEBAR to print.  ESC will abort.")"
document_printout "$TERM_DIR/MEASURES.DOC" >"$TERM_DIR/want-document"
term_send Space
wait_for_job 1
term_wait_row 24 ""
session_idle
session_expect "document job lines" "$(grep -c $'\r$' "$TERM_DIR/job.1")" 132
cmp -s "$TERM_DIR/want-document" "$TERM_DIR/job.1" ||
  fail "the document job differs: $(diff <(tr -d '\r' <"$TERM_DIR/want-document") <(tr -d '\r' <"$TERM_DIR/job.1"))"
session_expect "jobs so far" "$(jobs)" 2

# Esc leaves the viewer; the recipe is drawn again.
session_key Escape "ROASTED TOMATO SOUP"
term_wait_row 24 "$(centred "Press Enter for the table of kitchen measures and oven heats.")"
session_idle

# An lp that fails: the printer notice on row 25, light grey on red; a key
# prints the page again and fails again; Esc gives up, no job is made, and
# the page's keys work on.
touch "$TERM_DIR/lp-fails"
before=$(attempts)
notice="             Please ready the printer.  Press any key to continue."
term_send '*'
term_wait_row 25 "$notice"
session_ready
session_expect "printer notice, background" "$(session_colours bg 25)" "$(session_uniform 4 1)"
session_expect "printer notice, foreground" "$(session_colours fg 25)" \
  ".............777777.77777.777.77777777..77777.777.777.77.777777777.............."
session_expect "attempts at the first notice" "$(attempts)" $((before + 1))
term_send Space
for ((i = 0; i < 250 && $(attempts) < before + 2; i++)); do sleep 0.02; done
session_expect "attempts after a key" "$(attempts)" $((before + 2))
term_wait_row 25 "$notice"
session_ready
term_send Escape
term_wait_row 25 ""
session_idle
session_expect "attempts after Esc" "$(attempts)" $((before + 2))
session_expect "jobs after the failures" "$(jobs)" 2
term_send NPage
term_wait_row 3 "  ║                          SPLIT PEA AND HAM SOUP                          ║"
