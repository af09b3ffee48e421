# What the reader shows in a real terminal, glyph for glyph and colour for
# colour: the blue opening screen with the book's title page and its prompt,
# then book pages in their own colours, with the message and key-help lines
# light grey on red and the key names in them bright white.
source "$(dirname "$0")/session_lib.sh"

session_start
term_wait_text "Press any key to continue."
session_ready

# The title page of LOGO.2 on a blue screen; the prompt on row 24 from
# column 27 in bright white; no cursor.
session_expect "opening screen" "$(term_screen)" "$(
  cat <<'SCREEN'


         ╔════════════════════════════════════════════════════════════╗
         ║                                                            ║
         ║          █       ███   ████   ████   █████  ████           ║
         ║          █      █   █  █   █  █   █  █      █   █          ║
         ║          █      █████  ████   █   █  ████   ████           ║
         ║          █      █   █  █  █   █   █  █      █  █           ║
         ║          █████  █   █  █   █  ████   █████  █   █          ║
         ║                                                            ║
         ╚════════════════════════════════════════════════════════════╝

                              A  SAMPLE  COOKBOOK

                         ♦ ♦ ♦ ♦ ♦ ♦ ♦ ♦ ♦ ♦ ♦ ♦ ♦ ♦ ♦

            Soups  ·  Main dishes  ·  Breads and baking  ·  Puddings
                   with kitchen notes and a table of measures


                         Written for the Larder reader


                          Press any key to continue.
SCREEN
)"
session_expect "opening screen, foreground" "$(session_colours fg)" "$(
  cat <<'FG'
................................................................................
................................................................................
.........BBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBB.........
.........B............................................................B.........
.........B..........E.......EEE...EEEE...EEEE...EEEEE..EEEE...........B.........
.........B..........E......E...E..E...E..E...E..E......E...E..........B.........
.........B..........E......EEEEE..EEEE...E...E..EEEE...EEEE...........B.........
.........B..........E......E...E..E..E...E...E..E......E..E...........B.........
.........B..........EEEEE..E...E..E...E..EEEE...EEEEE..E...E..........B.........
.........B............................................................B.........
.........BBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBB.........
................................................................................
..............................F..FFFFFF..FFFFFFFF...............................
................................................................................
.........................C.E.C.E.C.E.C.E.C.E.C.E.C.E.C..........................
................................................................................
............AAAAA..A..AAAA.AAAAAA..A..AAAAAA.AAA.AAAAAA..A..AAAAAAAA............
...................7777.7777777.77777.777.7.77777.77.77777777...................
................................................................................
................................................................................
.........................BBBBBBB.BBB.BBB.BBBBBB.BBBBBB..........................
................................................................................
................................................................................
..........................FFFFF.FFF.FFF.FF.FFFFFFFFF............................
................................................................................
FG
)"
session_expect "opening screen, background" "$(session_colours bg)" "$(session_uniform 1 25)"
session_expect "opening screen, cursor" "$(term_tmux display-message -p -t t '#{cursor_flag}')" 0

# The contents page: box drawing, dotted leaders and a rule in the book's
# colours, the menu letters black on cyan, a blue title row; the page's
# message on row 24 and the key help on row 25 (no Home or Esc here).
session_key Space "PgDn-Next"
session_expect "contents page" "$(term_screen)" "$(
  cat <<'SCREEN'
  THE LARDER SAMPLE COOKBOOK                                          Contents

  ╔══════════════════════════════════════════════════════════════════════════╗
  ║                             C O N T E N T S                              ║
  ╚══════════════════════════════════════════════════════════════════════════╝

         A    About this book··········· how to read it, and the keys

         B    Soups····················· four soups

         C    Main dishes··············· four suppers

         D    Breads and baking········· loaves, scones, oatcakes

         E    Puddings·················· four puddings

         F    Kitchen notes············· oven heats, tins and timing

         G    Index····················· search the whole book

────────────────────────────────────────────────────────────────────────────────
  Each chapter has its own menu. Esc on any recipe returns to it.

         Type the letter of a chapter, or press PgDn to turn the pages.
                     PgUp-Back  PgDn-Next  End-Quit  *-Print
SCREEN
)"
session_expect "contents page, foreground" "$(session_colours fg)" "$(
  cat <<'FG'
..FFF.FFFFFF.FFFFFF.FFFFFFFF..........................................FFFFFFFF..
................................................................................
..EEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEE..
..E.............................F.F.F.F.F.F.F.F..............................E..
..EEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEE..
................................................................................
.........0....FFFFF.FFFF.FFFF88888888888.333.33.3333.333.333.333.3333...........
................................................................................
.........0....FFFFF888888888888888888888.3333.33333.............................
................................................................................
.........0....FFFF.FFFFFF888888888888888.3333.3333333...........................
................................................................................
.........0....FFFFFF.FFF.FFFFFF888888888.3333333.3333333.33333333...............
................................................................................
.........0....FFFFFFFF888888888888888888.3333.33333333..........................
................................................................................
.........0....FFFFFFF.FFFFF8888888888888.3333.333333.3333.333.333333............
................................................................................
.........0....FFFFF888888888888888888888.333333.333.33333.3333..................
................................................................................
88888888888888888888888888888888888888888888888888888888888888888888888888888888
..7777.7777777.777.777.777.77777.FFF.77.777.777777.7777777.77.777...............
................................................................................
.........7777.777.FFFFFF.77.7.77777777.77.77777.FFFF.77.7777.777.777777.........
.....................FFFF77777..FFFF77777..FFF77777..F777777....................
FG
)"
session_expect "contents page, background" "$(session_colours bg)" "$(
  session_uniform 1 1
  for row in {2..23}; do
    case $row in
      7 | 9 | 11 | 13 | 15 | 17 | 19) printf '000000003330%68s\n' "" | tr ' ' 0 ;;
      *) session_uniform 0 1 ;;
    esac
  done
  session_uniform 4 2
)"
session_expect "contents page, cursor" "$(term_tmux display-message -p -t t '#{cursor_flag}')" 0

# A recipe: bullets and a middle dot among the text; the key help now
# offers the contents and the chapter menu.
session_key b "Warm bowls"
session_key a "LEEK AND POTATO SOUP"
session_expect "recipe page" "$(term_screen | sed -n '1,11p;24,25p')" "$(
  cat <<'SCREEN'
  SOUPS                                                          Recipe 1 of 4
  ╔══════════════════════════════════════════════════════════════════════════╗
  ║                           LEEK AND POTATO SOUP                           ║
  ╚══════════════════════════════════════════════════════════════════════════╝
  Serves 4   ·   45 minutes
  INGREDIENTS
  ────────────────────────────────────────────────────────────────────────────
   • 3 large leeks                       • 1 litre vegetable stock
   • 2 floury potatoes                   • 150 ml milk
   • 1 small onion                       • salt and white pepper
   • 25 g butter
            Press Esc for the chapter menu, PgDn for the next recipe.
        Home-Contents  Esc-menu  PgUp-Back  PgDn-Next  End-Quit  *-Print
SCREEN
)"
session_expect "recipe page, foreground" "$(session_colours fg | sed -n '1,11p;24,25p')" "$(
  cat <<'FG'
..FFFFF..........................................................FFFFFF.F.FF.F..
..AAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAA..
..A...........................FFFF.FFF.FFFFFF.FFFF...........................A..
..AAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAA..
..333333.3...8...33.3333333.....................................................
..EEEEEEEEEEE...................................................................
..8888888888888888888888888888888888888888888888888888888888888888888888888888..
...A.7.77777.77777.......................A.7.77777.777777777.77777..............
...A.7.777777.77777777...................A.777.77.7777..........................
...A.7.77777.77777.......................A.7777.777.77777.777777................
...A.77.7.777777................................................................
............77777.FFF.777.777.7777777.77777.FFFF.777.777.7777.7777777...........
........FFFF777777777..FFF77777..FFFF77777..FFFF77777..FFF77777..F777777........
FG
)"
session_expect "recipe page, background" "$(session_colours bg)" "$(
  session_uniform 1 1
  session_uniform 0 22
  session_uniform 4 2
)"
