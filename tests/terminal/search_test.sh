# The book search in a real terminal: Enter on the index page asks recipes
# or entire book, the words are typed into the shaded field (in capitals),
# Enter shows the first page holding them with the find-next message, "+"
# steps to the next such page from wherever the reader is, and a search
# that finds nothing says so, then offers Enter to search again.
source "$(dirname "$0")/session_lib.sh"

# A text as rows 24 and 25 centre it: from column 41 less half its length.
found="Press + for next occurrence or Home for Table of Contents."

# Sends a key and waits until row 4, the recipe's title box, names the page.
hit() {
  term_send "$1"
  term_wait_text "║$(printf '%*s' $(((74 - ${#2}) / 2)) "")$2"
  term_wait_row 24 "$(centred "$found")"
  session_idle
}

# Enter on the index page, then R or E: the search field.
open_search() {
  session_key G "I N D E X"
  session_key Enter "to search entire book."
  # Over the page's own lines: row 19 keeps the page's text to its left.
  session_expect "first prompt" "$(term_row 18)" "$(printf '%20s%s' "" "Press R to search recipes only or")"
  session_expect "first prompt, second row" "$(term_row 19 | cut -c 27-50)" "E to search entire book."
  session_expect "first prompt, colours" "$(session_colours fg 18 | cut -c 21-53)" \
    "33333.B.33.333333.3333333.3333.33"
  session_expect "first prompt, second row, colours" "$(session_colours fg 19 | cut -c 27-50)" \
    "B.33.333333.333333.33333"
  session_expect "rows 24 and 25 during the search" "$(session_colours bg 24 25)" "$(session_uniform 4 2)"
  session_key "$1" "Search for: "
  session_expect "search field" "$(term_row 18)" "$(printf '%20sSearch for: %s' "" "$(printf '▓%.0s' {1..40})")"
}

session_start
term_wait_text "Press any key to continue."
session_ready
session_key Space "PgDn-Next"

# The entire book, in small letters: the first hit is the carrot soup.
open_search e
term_send lemon
term_wait_text "Search for: LEMON▓"
hit Enter "CARROT AND LENTIL SOUP"
session_expect "find-next message and key help, colours" "$(session_colours fg 24 25)" "$(
  printf '%s\n' "...........77777.F.777.7777.7777777777.77.FFFF.777.77777.77.777777777..........."
  printf '%s' ".........F77777..FFFF777777777..FFF77777..FFFF77777..FFFF77777..FFF77777........"
)"
session_expect "key help after a hit" "$(term_row 25)" \
  "$(centred "+-Find  Home-Contents  Esc-menu  PgUp-Back  PgDn-Next  End-Quit")"
hit + "BAKED COD WITH A HERB CRUST"

# Away from the hit the page shows its own message but "+" stays offered,
# and "+" goes on from the last hit.
term_send Home
term_wait_row 24 "$(centred "Type the letter of a chapter, or press PgDn to turn the pages.")"
session_idle
session_expect "contents key help with a search remembered" "$(term_row 25)" \
  "$(centred "+-Find  PgUp-Back  PgDn-Next  End-Quit  *-Print")"
hit + "LEMON POSSET"

# Recipes only, words that no page holds: the notice blinks yellow on red
# until a key, then the index page's lines return without "+" and Enter
# is offered again.
term_send Home
term_wait_row 24 "$(centred "Type the letter of a chapter, or press PgDn to turn the pages.")"
session_idle
open_search r
term_send zzz
term_wait_text "Search for: ZZZ▓"
session_key Enter "No Matches Found"
session_expect "no-match notice" "$(term_row 23)" "$(printf '%31s%s' "" "No Matches Found")"
session_expect "no-match notice, colours" "$(term_cell_sgr 23 32)" "fg=227 bg=124 blink"
session_key Space "to search again."
session_expect "search again" "$(term_row 18)" "$(printf '%20s%s' "" "Press ◄─┘ to search again.")"
session_expect "search again, colours" "$(session_colours fg 18 18 | cut -c 1-46)" \
  "....................77777.FFF.77.777777.777777"
session_expect "message after no match" "$(term_row 24)" "$(centred "Press Enter to search the book.")"
session_expect "key help after no match" "$(term_row 25)" \
  "$(centred "Home-Contents  Esc-menu  PgUp-Back  PgDn-Next  End-Quit  *-Print")"

# Enter searches again; Esc at its first prompt goes to the contents page.
session_key Enter "to search entire book."
term_send Escape
term_wait_row 24 "$(centred "Type the letter of a chapter, or press PgDn to turn the pages.")"
session_idle
