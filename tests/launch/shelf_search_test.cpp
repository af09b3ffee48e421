// The search of the whole shelf from the shelf, on the headless console:
// its hits are those of `larder-book search -r` over the same folder, Esc
// stops it, no match says so; the hits screen, a hit's book opened at its
// page with "+" on to the next, and back; the bookmarks shown on the rows.
#include "searchdialog/shelf_search.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <regex>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include "base/posix_files.h"
#include "bookfile/book_writer.h"
#include "console/keys.h"
#include "launch/shelf.h"
#include "search/term_table.h"
#include "support/program_run.h"
#include "support/scenario.h"
#include "support/screen_picture.h"

namespace larder {
namespace {

namespace fs = std::filesystem;
using bookwriter::BookBuilder;

struct Scenario : testing::Scenario {
  std::string text(int r) const {
    std::string row = testing::screenPicture(backend.shown(), r, r);
    return row.substr(0, row.size() - 1);
  }
  std::string picture() const { return testing::screenPicture(backend.shown()); }
  // Row r as the display shows it, one byte a cell.
  std::string row(int r) const {
    std::string bytes;
    for (int c = 1; c <= Screen::kColumns; ++c)
      bytes += static_cast<char>(backend.shown().cellChar(r, c));
    return bytes;
  }
  // The dialog's keys: the choice of pages, the text, Enter.
  void ask(char choice, const std::string& text) {
    backend.key(ordinaryKey(ascii::kEnter)).key(ordinaryKey(choice)).keys(text);
    backend.key(ordinaryKey(ascii::kEnter));
  }
};

const Key kEnd = extendedKey(scan::kEnd);
const Key kEsc = ordinaryKey(ascii::kEsc);

// A page of each type with the words on it, after a contents page.
struct PageOf {
  std::string name;
  std::string type;
  std::string text;
};
void writeBook(const fs::path& folder, const std::string& title, const std::vector<PageOf>& pages) {
  fs::create_directories(folder);
  BookBuilder book;
  book.title(title).contents("contents");
  book.page("contents").type("T").name("Contents").line("THE CONTENTS").links(0, 0, 0);
  std::string previous = "contents";
  for (const PageOf& p : pages) {
    book.page(p.name).type(p.type).name(p.name).line(p.text).links(previous, 0, "contents");
    previous = p.name;
  }
  bookwriter::writeBook(folder, book);
}

// Three books and one that cannot be read: leeks in soups, a tart and a
// note, cheese in two, a text page among the recipes.
void writeShelf(const fs::path& dir) {
  writeBook(dir / "baking", "BAKING",
            {{"Leek tart", "I", "A LEEK TART IN PASTRY"}, {"Bread", "I", "FLOUR AND WATER"}});
  fs::create_directories(dir / "broken" / "ISSUE");  // a folder, not a file
  writeBook(dir / "notes", "",
            {{"Cheese notes", "T", "Cheese goes with a leek"}, {"Flour", "T", "flour types"}});
  writeBook(dir / "soups", "SOUPS",
            {{"Leek soup", "I", "LEEK AND POTATO, SIMMERED"},
             {"About leeks", "T", "Leeks grow in winter"},
             {"Onion soup", "I", "ONION SOUP WITH CHEESE"},
             {"Leek broth", "I", "A CLEAR leek BROTH"}});
}

// A hit as both list it: the book's folder name, the page and its name.
using Hit = std::tuple<std::string, int, std::string>;

std::vector<Hit> toolHits(const fs::path& dir, const std::string& text, bool recipes) {
  std::vector<std::string> args = {"search", "-r"};
  if (recipes) args.push_back("--recipes");
  args.push_back(dir.string());
  args.push_back(text);
  testing::ProgramRun run = testing::runProgram("larder-book", args);
  std::vector<Hit> hits;
  std::istringstream lines(run.out);
  const std::regex line("^(.*):\\s*([0-9]+)  (.*)$");
  for (std::string l; std::getline(lines, l);) {
    std::smatch m;
    EXPECT_TRUE(std::regex_match(l, m, line)) << l;
    hits.emplace_back(fs::path(m[1].str()).filename().string(), std::stoi(m[2].str()), m[3]);
  }
  return hits;
}

TEST(ShelfSearch, FindsWhatTheBookToolFindsForEachTextAndChoiceOfPages) {
  Scenario s;
  writeShelf(s.dir.path());
  std::vector<ShelfBook> books = findShelfBooks(s.dir.path());
  ASSERT_EQ(books.size(), 4u);
  struct Case {
    std::string text;
    std::size_t recipeHits;  // how many hits, as a check on the fixture
    std::size_t allHits;
  };
  const Case cases[] = {
      {.text = "LEEK", .recipeHits = 3, .allHits = 5},
      {.text = "CHEESE", .recipeHits = 1, .allHits = 2},
      {.text = "LEEK,SOUP", .recipeHits = 1, .allHits = 1},  // a page name is on its page
      {.text = "LEEK,POTATO", .recipeHits = 1, .allHits = 1},
      {.text = "FLOUR", .recipeHits = 1, .allHits = 2},
      {.text = "", .recipeHits = 5, .allHits = 11},
      {.text = "ZUCCHINI", .recipeHits = 0, .allHits = 0},
  };
  for (const Case& c : cases) {
    for (bool recipes : {true, false}) {
      SCOPED_TRACE(c.text + (recipes ? " in recipes" : " in every page"));
      std::optional<std::vector<ShelfHit>> found = searchShelf(
          s.console, books.size(),
          [&](std::size_t i) { return PosixFileSystem(books[i].place.source).openInput("ISSUE"); },
          buildTermTable(c.text), recipes ? "I" : "IT");
      ASSERT_TRUE(found.has_value());
      std::vector<Hit> hits;
      for (const ShelfHit& hit : *found)
        hits.emplace_back(books[hit.book].place.source.filename().string(), hit.page,
                          hit.pageName.value_or("(header cannot be split)"));
      EXPECT_EQ(hits, toolHits(s.dir.path(), c.text, recipes));
      EXPECT_EQ(hits.size(), recipes ? c.recipeHits : c.allHits);
    }
  }
}

TEST(ShelfSearch, TheHitsScreenListsEachHitWithItsBookAndPage) {
  Scenario s;
  writeShelf(s.dir.path());
  s.ask('e', "leek");
  EXPECT_THROW(runShelf(s.console, findShelfBooks(s.dir.path())), ScriptEnded);
  EXPECT_PICTURE(s.picture(), R"(
  LARDER BOOKSHELF                                           5 hits in 3 books

  ╔══════════════════════════════════════════════════════════════════════════╗
  ║                          H I T S   F O R   LEEK                          ║
  ╚══════════════════════════════════════════════════════════════════════════╝

         A    BAKING ··················· Leek tart
         B    notes ···················· Cheese notes
         C    SOUPS ···················· Leek soup
         D    SOUPS ···················· About leeks
         E    SOUPS ···················· Leek broth












                   Type the letter of a hit to open its page.
                                    Esc-Shelf
)");
}

TEST(ShelfSearch, ALetterOpensItsPagePlusFindsTheNextAndQuittingComesBack) {
  Scenario s;
  writeShelf(s.dir.path());
  s.dir.write("soups/BOOKMARK", "3 \r\n\x1a");
  s.ask('r', "leek");
  // B: the soups at "Leek soup", straight away; "+" on to "Leek broth".
  s.backend.key(ordinaryKey('b'));
  EXPECT_THROW(runShelf(s.console, findShelfBooks(s.dir.path())), ScriptEnded);
  EXPECT_EQ(s.text(1), "LEEK AND POTATO, SIMMERED");
  EXPECT_EQ(s.text(24), "           Press + for next occurrence or Home for Table of Contents.");

  s.ask('r', "leek");
  s.backend.key(ordinaryKey('b')).key(ordinaryKey('+'));
  EXPECT_THROW(runShelf(s.console, findShelfBooks(s.dir.path())), ScriptEnded);
  EXPECT_EQ(s.text(1), "A CLEAR leek BROTH");

  // End and no bookmark: back on the hits; the book's bookmark is as it
  // was, since its start never asked about it. Esc: the shelf again.
  s.ask('r', "leek");
  s.backend.key(ordinaryKey('b')).key(ordinaryKey('+')).key(kEnd).key(ordinaryKey('n'));
  EXPECT_THROW(runShelf(s.console, findShelfBooks(s.dir.path())), ScriptEnded);
  EXPECT_EQ(s.text(4),
            "  ║                          H I T S   F O R   LEEK                          ║");
  EXPECT_EQ(s.dir.read("soups/BOOKMARK"), "3 \r\n\x1a");

  s.ask('r', "leek");
  s.backend.key(ordinaryKey('a')).key(kEnd).key(ordinaryKey('n')).key(kEsc);
  EXPECT_THROW(runShelf(s.console, findShelfBooks(s.dir.path())), ScriptEnded);
  EXPECT_EQ(s.text(4),
            "  ║                        C H O O S E   A   B O O K                         ║");

  // End on the hits goes back to the shelf too, and End there ends.
  s.ask('r', "leek");
  s.backend.key(kEnd).key(kEnd);
  EXPECT_EQ(runShelf(s.console, findShelfBooks(s.dir.path())).status, 0);
}

TEST(ShelfSearch, EscStopsTheScanAndNoMatchSaysSo) {
  Scenario s;
  writeShelf(s.dir.path());
  std::vector<ShelfBook> books = findShelfBooks(s.dir.path());
  // Esc at the first look during the scan: the shelf, no hits screen.
  s.ask('e', "leek");
  s.backend.keyDuringWork(kEsc);
  EXPECT_THROW(runShelf(s.console, books), ScriptEnded);
  EXPECT_EQ(s.text(4),
            "  ║                        C H O O S E   A   B O O K                         ║");

  // Esc at either prompt of the dialog: the shelf again.
  s.backend.key(ordinaryKey(ascii::kEnter)).key(kEsc);
  s.backend.key(ordinaryKey('/')).key(ordinaryKey('r')).keys("leek").key(kEsc);
  s.backend.key(ordinaryKey('/'));
  EXPECT_THROW(runShelf(s.console, books), ScriptEnded);
  EXPECT_EQ(s.text(4),
            "  ║                     S E A R C H   T H E   S H E L F                      ║");
  EXPECT_EQ(s.text(18), "                    Press R to search recipes only or");

  // No match: the notice with its beep for five seconds, then the shelf.
  Scenario t;
  writeShelf(t.dir.path());
  t.ask('e', "zucchini");
  EXPECT_THROW(runShelf(t.console, books), ScriptEnded);
  EXPECT_EQ(t.text(4),
            "  ║                        C H O O S E   A   B O O K                         ║");
  ASSERT_FALSE(t.backend.tones().empty());
  EXPECT_EQ(t.backend.tones().back().hertz, 800);
  EXPECT_GE(t.backend.elapsedSeconds(), 5.0);
}

TEST(ShelfBookmarks, ARowShowsItsBookmarksPageAndTheBookmarkStays) {
  Scenario s;
  writeShelf(s.dir.path());
  // The soups left at "Onion soup" (page 5); the baking with a negative
  // bookmark, which resumes at once, at "Bread"; the notes with one that
  // names no page of theirs.
  s.dir.write("soups/BOOKMARK", "5 \r\n\x1a");
  s.dir.write("baking/BOOKMARK", "-4 \r\n\x1a");
  s.dir.write("notes/BOOKMARK", "999 \r\n\x1a");
  EXPECT_THROW(runShelf(s.console, findShelfBooks(s.dir.path())), ScriptEnded);
  EXPECT_EQ(s.text(7), "         A    BAKING ··················· baking             » Bread");
  EXPECT_EQ(s.text(8), "         B    Bad file name              broken");
  EXPECT_EQ(s.text(9), "         C    (no title)                 notes");
  EXPECT_EQ(s.text(10), "         D    SOUPS ···················· soups              » Onion soup");
  EXPECT_EQ(s.dir.read("soups/BOOKMARK"), "5 \r\n\x1a");
  EXPECT_EQ(s.dir.read("baking/BOOKMARK"), "-4 \r\n\x1a");
  EXPECT_EQ(s.dir.read("notes/BOOKMARK"), "999 \r\n\x1a");

  // The book's own start still asks about it and deletes it; quitting with
  // a bookmark at the contents shows the new one on the row at once.
  s.backend.key(ordinaryKey('d')).key(ordinaryKey('s')).key(ordinaryKey(' '));
  s.backend.key(kEnd).key(ordinaryKey('y'));
  EXPECT_THROW(runShelf(s.console, findShelfBooks(s.dir.path())), ScriptEnded);
  EXPECT_EQ(s.text(10), "         D    SOUPS ···················· soups              » Contents");
}

TEST(ShelfMouse, TheWheelTurnsTheScreensAndAClickOpensARowOrPressesAKey) {
  Scenario s;
  for (int i = 1; i <= 20; ++i) {
    char name[16];
    std::snprintf(name, sizeof name, "book%02d", i);
    writeBook(s.dir.path() / name, "TITLE " + std::to_string(i),
              {{"Page", "T", "PAGE " + std::to_string(i)}});
  }
  std::vector<ShelfBook> books = findShelfBooks(s.dir.path());
  // The wheel down: books 17 to 20; a click on the second row there (and
  // on its folder's name): book 18, past its opening screen.
  s.backend.key(mouseKey({MouseAction::kWheelDown, 12, 40}));
  s.backend.key(mouseKey({MouseAction::kClick, 8, 45})).key(ordinaryKey(' '));
  EXPECT_THROW(runShelf(s.console, books), ScriptEnded);
  EXPECT_EQ(s.text(1), "THE CONTENTS");
  EXPECT_EQ(books[17].name, "book18");

  // A click on a row with no book (on the last screen) and the wheel up at
  // the first screen do nothing; a click on "End-Quit" ends the program.
  Scenario t;
  EXPECT_THROW(runShelf(t.console, books), ScriptEnded);
  int end = static_cast<int>(t.row(25).find("End-Quit")) + 1;
  ASSERT_GT(end, 0);
  t.backend.key(mouseKey({MouseAction::kWheelDown, 12, 40}));
  t.backend.key(mouseKey({MouseAction::kClick, 15, 12}));
  t.backend.key(mouseKey({MouseAction::kWheelUp, 12, 40}));
  t.backend.key(mouseKey({MouseAction::kWheelUp, 12, 40}));
  t.backend.key(mouseKey({MouseAction::kClick, 25, end + 4}));
  EXPECT_EQ(runShelf(t.console, books).status, 0);
}

}  // namespace
}  // namespace larder
