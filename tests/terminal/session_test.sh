# A whole reading session in a real terminal: the opening screen, paging
# with PgDn, PgUp, Space, the arrows, Esc and Home, menu choices by letter,
# the alerts for keys that do nothing, quitting with a bookmark (its exact
# bytes, the terminal given back), and the next start that resumes there
# without the opening screen; quitting without a bookmark leaves none.
source "$(dirname "$0")/session_lib.sh"

# Row 1 of each page visited: its running head.
head_of() {
  local left=$1 right=$2
  printf "  %s%*s" "$left" $((76 - ${#left})) "$right"
}
contents=$(head_of "THE LARDER SAMPLE COOKBOOK" "Contents")
about=$(head_of "THE LARDER SAMPLE COOKBOOK" "About this book")
soups=$(head_of "THE LARDER SAMPLE COOKBOOK" "Soups")
mains=$(head_of "THE LARDER SAMPLE COOKBOOK" "Main dishes")
leek=$(head_of "SOUPS" "Recipe 1 of 4")
tomato=$(head_of "SOUPS" "Recipe 2 of 4")
pea=$(head_of "SOUPS" "Recipe 3 of 4")

# Sends a key and waits for the page it leads to.
turn_to() {
  term_send "$1"
  term_wait_row 1 "$2"
  session_idle
}

# A text as the message line centres it: from column 41 less half its length.

session_start
term_wait_text "Press any key to continue."
session_ready
turn_to Space "$contents"

# Each step: a key and the page it must bring.
steps=(
  "NPage|$about" "Space|$soups" "PPage|$about" "Down|$soups"
  "b|$tomato" "Up|$leek" "F2|$tomato" "Escape|$soups"
  "Home|$contents" "C|$mains" "BSpace|$contents" "B|$soups" "c|$pea" "PPage|$tomato"
)
for step in "${steps[@]}"; do
  turn_to "${step%%|*}" "${step#*|}"
done

# A key that is no command shows its alert on row 24; a key during the
# alert's pause ends it without acting, and the page's message returns.
alert_case() {
  local key=$1 text=$2 message=$3
  term_send "$key"
  term_wait_text "$text"
  session_expect "alert for $key" "$(term_row 24)" "$(printf '%*s►► %s◄◄' $((37 - ${#text} / 2)) "" "$text")"
  session_ready
  term_send z
  term_wait_row 24 "$(centred "$message")"
  session_idle
  # The key that ended the pause was not taken as a command.
  session_expect "after the alert for $key" "$(term_row 24)" "$(centred "$message")"
}

# On a recipe page (the tomato soup): letters, and "+" before any search.
for key in x +; do
  alert_case "$key" "Please select from the key choices below." \
    "Press Enter for the table of kitchen measures and oven heats."
done
# On a menu page: a letter that is no choice, and a digit.
turn_to Escape "$soups"
for key in x 1; do
  alert_case "$key" "INCORRECT CHOICE" "Type the letter of a recipe, or press Esc for the contents."
done
turn_to b "$tomato"

# End on the tomato soup page, and Y: the bookmark holds its page number.
term_send End
term_wait_row 24 "$(centred "Do you want to leave a BOOKMARK? (Yes or No)")"
session_ready
term_send Y
status=$(term_wait_exit)
session_expect "exit status" "$status" 0
term_check_restored
page=$(session_page_number "ROASTED TOMATO SOUP")
[ -n "$page" ] || fail "the book has no ROASTED TOMATO SOUP page"
printf ' %s \r\n\x1a' "$page" >"$TERM_DIR/want"
cmp -s "$TERM_DIR/want" "$TERM_DIR/BOOKMARK" ||
  fail "BOOKMARK holds: $(od -An -c "$TERM_DIR/BOOKMARK" 2>&1)"

# The next start asks, having already deleted the bookmark; R resumes at
# the bookmarked page, and the opening screen never shows.
session_restart
question="Resume at bookmark, or start from beginning? (R or S)"
term_wait_text "$question"
session_expect "the question" "$(term_row 12)" "            $question"
session_expect "the question, background" "$(session_colours bg)" "$(session_uniform 1 25)"
[ ! -e "$TERM_DIR/BOOKMARK" ] || fail "BOOKMARK is still there after the question"
session_ready
term_send r
for ((i = 0; i < 250; i++)); do
  [ "$(term_row 1)" = "$tomato" ] && break
  term_screen | grep -qF "Press any key to continue." && fail "the opening screen shows on resuming"
  sleep 0.02
done
term_wait_row 1 "$tomato"
term_wait_row 24 "$(centred "Press Enter for the table of kitchen measures and oven heats.")"
session_idle

# End and N: no bookmark, the terminal given back, and the start after
# that opens with the opening screen.
term_send End
term_wait_text "Do you want to leave a BOOKMARK?"
session_ready
term_send n
status=$(term_wait_exit)
session_expect "exit status after N" "$status" 0
term_check_restored
[ ! -e "$TERM_DIR/BOOKMARK" ] || fail "N left a BOOKMARK"
session_restart
term_wait_text "Press any key to continue."
