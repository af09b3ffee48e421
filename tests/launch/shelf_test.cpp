// The shelf of books in sub-folders, on the headless console: the listing,
// choosing a book and coming back, paging, and books that cannot be read.
#include "launch/shelf.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "bookfile/book_writer.h"
#include "console/keys.h"
#include "support/open_watch.h"
#include "support/scenario.h"
#include "support/screen_picture.h"

namespace larder {
namespace {

namespace fs = std::filesystem;
using bookwriter::BookBuilder;

// The shelf on the scenario's console, in its folder; each book it opens is
// read on a console of its own, so the rows are those the display shows.
struct Scenario : testing::Scenario {
  ProgramEnd run() { return runShelf(console, findShelfBooks(dir.path())); }
  std::string text(int r) const {
    std::string row = testing::screenPicture(backend.shown(), r, r);
    return row.substr(0, row.size() - 1);
  }
  std::string picture() const { return testing::screenPicture(backend.shown()); }
  std::string colourPicture(const testing::ColourKey& key) const {
    return testing::colourPicture(backend.shown(), key);
  }
  std::string colours(int r, int from, int to) const {
    return testing::screenColours(backend.shown(), r, from, to);
  }
};

// A one-page book with that title, its page showing the text.
void writeOnePageBook(const fs::path& folder, const std::string& title, const std::string& text) {
  fs::create_directories(folder);
  BookBuilder book;
  book.title(title).contents("contents");
  book.page("contents").type("T").line(text).links(0, 0, 0);
  bookwriter::writeBook(folder, book);
}

const Key kEnd = extendedKey(scan::kEnd);
const Key kPgDn = extendedKey(scan::kPgDn);
const Key kPgUp = extendedKey(scan::kPgUp);

// Three books, one of them with an ISSUE that cannot be read, beside a
// folder that is no book and a plain file.
void threeBooks(Scenario& s) {
  writeOnePageBook(s.dir.path() / "soups", "SOUPS", "THE SOUP PAGE");
  writeOnePageBook(s.dir.path() / "baking", "BREADS AND CAKES", "THE BAKING PAGE");
  fs::create_directories(s.dir.path() / "damaged" / "ISSUE");  // a folder, not a file
  fs::create_directories(s.dir.path() / "photos");
  s.dir.write("notes.txt", "not a book");
}

TEST(Shelf, ListsEachBookByTitleAndFolderAndTheUnreadableWithTheReason) {
  Scenario s;
  threeBooks(s);
  std::vector<ShelfBook> books = findShelfBooks(s.dir.path());
  ASSERT_EQ(books.size(), 3u);
  EXPECT_THROW(runShelf(s.console, books), ScriptEnded);
  EXPECT_PICTURE(s.picture(), R"(
  LARDER BOOKSHELF                                                     3 books

  ╔══════════════════════════════════════════════════════════════════════════╗
  ║                        C H O O S E   A   B O O K                         ║
  ╚══════════════════════════════════════════════════════════════════════════╝

         A    BREADS AND CAKES ········· baking
         B    Bad file name              damaged
         C    SOUPS ···················· soups














                      Type the letter of a book to open it.
                            ◄─┘ or /-Search  End-Quit
)");
  // Colours: the band white on blue (B), the frame yellow (y), its heading
  // white (W); the letters black on cyan (c), titles white, leaders dark grey
  // (g), folders cyan (f), the reason light red (R); the bars in the books'
  // bar colour (r on -), keys highlighted (K).
  const testing::ColourKey colours = {{' ', 0x07}, {'B', 0x1F}, {'y', 0x0E}, {'W', 0x0F},
                                      {'c', 0x30}, {'g', 0x08}, {'f', 0x03}, {'R', 0x0C},
                                      {'-', 0x40}, {'r', 0x47}, {'K', 0x4F}};
  EXPECT_PICTURE(s.colourPicture(colours), R"(
BBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBB

  yyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyy
  yyyyyyyyyyyyyyyyyyyyyyyyyWWWWWWWWWWWWWWWWWWWWWWWWWyyyyyyyyyyyyyyyyyyyyyyyyyy
  yyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyy

        ccc   WWWWWWWWWWWWWWWW ggggggggg ffffff
        ccc   RRRRRRRRRRRRR              fffffff
        ccc   WWWWW gggggggggggggggggggg fffff














----------------------rrrrrrrrrKKKKKKrrrrrrrrrrrrrrrrrrrrrr---------------------
----------------------------KKKrrrrKrrrrrrrrrKKKrrrrr---------------------------
)");
}

TEST(Shelf, ALetterOpensItsBookAndQuittingItComesBackToTheShelf) {
  Scenario s;
  threeBooks(s);
  std::vector<ShelfBook> books = findShelfBooks(s.dir.path());
  // C: the soups, past the opening screen; End, no bookmark; back on the
  // shelf, a: the breads, whose page is read from its own folder.
  s.backend.key(ordinaryKey('C')).key(ordinaryKey(' ')).key(kEnd).key(ordinaryKey('n'));
  s.backend.key(ordinaryKey('a')).key(ordinaryKey(' '));
  EXPECT_THROW(runShelf(s.console, books), ScriptEnded);
  EXPECT_EQ(s.text(1), "THE BAKING PAGE");
  EXPECT_FALSE(fs::exists(s.dir.path() / "soups" / "BOOKMARK"));

  // Quitting with a bookmark leaves it in the book's folder, and End on
  // the shelf ends the program normally.
  Scenario t;
  threeBooks(t);
  t.backend.key(ordinaryKey('c')).key(ordinaryKey(' ')).key(kEnd).key(ordinaryKey('y'));
  t.backend.key(kEnd);
  ProgramEnd end = t.run();
  EXPECT_EQ(end.status, 0);
  EXPECT_EQ(end.report, "");
  EXPECT_TRUE(fs::exists(t.dir.path() / "soups" / "BOOKMARK"));
  EXPECT_FALSE(fs::exists(t.dir.path() / "BOOKMARK"));
}

TEST(Shelf, AnUnreadableBookIsNotOpenedAndABookEndingInAnErrorLeavesItsReport) {
  Scenario s;
  threeBooks(s);
  // An empty ISSUE: a book without a title.
  fs::create_directories(s.dir.path() / "empty");
  s.dir.write("empty/ISSUE", "");
  std::vector<ShelfBook> books = findShelfBooks(s.dir.path());
  ASSERT_EQ(books.size(), 4u);
  EXPECT_EQ(books[2].name, "empty");
  EXPECT_EQ(books[2].title, "");
  s.backend.key(ordinaryKey('b'));
  EXPECT_THROW(runShelf(s.console, books), ScriptEnded);
  EXPECT_EQ(s.text(24), "                    That book cannot be read: Bad file name.");
  EXPECT_EQ(s.text(8), "         B    Bad file name              damaged");
  EXPECT_EQ(s.text(9), "         C    (no title)                 empty");

  // The empty book opens, past its opening screen, and its page without a
  // header ends the reader with a report, which the shelf shows.
  s.backend.key(ordinaryKey('c')).key(ordinaryKey(' '));
  EXPECT_THROW(runShelf(s.console, books), ScriptEnded);
  EXPECT_EQ(s.text(24), "                              Illegal function call");
}

// A folder whose ISSUE is no book at all (a system's /etc/issue) is listed
// as not a book, not with its bytes as a title, and does not open.
TEST(Shelf, AFolderWhoseIssueIsNoIssueRecordIsListedAsNotABook) {
  Scenario s;
  writeOnePageBook(s.dir.path() / "soups", "SOUPS", "THE SOUP PAGE");
  fs::create_directories(s.dir.path() / "etc");
  s.dir.write("etc/ISSUE", "Debian GNU/Linux 12 \\n \\l\n\n");
  s.backend.key(ordinaryKey('a'));
  EXPECT_THROW(s.run(), ScriptEnded);
  EXPECT_EQ(s.text(7), "         A    Not a book                 etc");
  EXPECT_EQ(s.colours(7, 15, 16), "0C0C");
  EXPECT_EQ(s.text(24), "                       That folder's ISSUE is not a book.");
  EXPECT_EQ(s.text(8), "         B    SOUPS ···················· soups");
}

TEST(Shelf, FolderNamesShowAsThePcShowsThemOrAsQuestionMarks) {
  Scenario s;
  writeOnePageBook(s.dir.path() / "soupe à l'oignon", "SOUPE", "SOUPE");
  writeOnePageBook(s.dir.path() / "tab\there \xe9", "TAB", "TAB");
  writeOnePageBook(s.dir.path() / "日本", "JAPAN", "JAPAN");
  EXPECT_THROW(s.run(), ScriptEnded);
  EXPECT_EQ(s.text(7), "         A    SOUPE ···················· soupe à l'oignon");
  EXPECT_EQ(s.text(8), "         B    TAB ······················ tab?here ?");
  EXPECT_EQ(s.text(9), "         C    JAPAN ···················· ??");
}

TEST(Shelf, PagesThroughManyBooksSixteenAtATime) {
  Scenario s;
  for (int i = 1; i <= 40; ++i) {
    char name[16];
    std::snprintf(name, sizeof name, "book%02d", i);
    writeOnePageBook(s.dir.path() / name, "TITLE " + std::to_string(i),
                     "PAGE " + std::to_string(i));
  }
  std::vector<ShelfBook> books = findShelfBooks(s.dir.path());
  ASSERT_EQ(books.size(), 40u);

  EXPECT_THROW(runShelf(s.console, books), ScriptEnded);
  EXPECT_EQ(s.text(7), "         A    TITLE 1 ·················· book01");
  EXPECT_EQ(s.text(22), "         P    TITLE 16 ················· book16");
  EXPECT_EQ(s.text(24), "            Type the letter of a book to open it.  Books 1-16 of 40.");
  EXPECT_EQ(s.text(25), "                      PgDn-Next  ◄─┘ or /-Search  End-Quit");

  // The last screen: books 33 to 40, letters A to H; a letter past them
  // does nothing, and PgDn at the end stays.
  s.backend.key(kPgDn).key(kPgDn).key(kPgDn).key(ordinaryKey('z'));
  EXPECT_THROW(runShelf(s.console, books), ScriptEnded);
  EXPECT_EQ(s.text(7), "         A    TITLE 33 ················· book33");
  EXPECT_EQ(s.text(14), "         H    TITLE 40 ················· book40");
  EXPECT_EQ(s.text(15), "");
  EXPECT_EQ(s.text(24), "            Type the letter of a book to open it.  Books 33-40 of 40.");
  EXPECT_EQ(s.text(25), "                      PgUp-Back  ◄─┘ or /-Search  End-Quit");

  // Back one screen, then H there is book 24.
  s.backend.key(kPgDn).key(kPgDn).key(kPgUp).key(ordinaryKey('h')).key(ordinaryKey(' '));
  EXPECT_THROW(runShelf(s.console, books), ScriptEnded);
  EXPECT_EQ(s.text(1), "PAGE 24");
}

using testing::OpenWatch;

TEST(Shelf, ReadsTheTitlesOfTheRowsShownAndTheNextScreenOnly) {
  Scenario s;
  std::vector<fs::path> folders;
  for (int i = 1; i <= 40; ++i) {
    char name[16];
    std::snprintf(name, sizeof name, "book%02d", i);
    folders.push_back(s.dir.path() / name);
    writeOnePageBook(folders.back(), "TITLE " + std::to_string(i), "PAGE");
  }
  // ISSUE in another case is found by listing its folder.
  fs::rename(folders[0] / "ISSUE", folders[0] / "issue");
  // Each ISSUE file of the books from-to opened once (book01's folder
  // listed to find it).
  // The ISSUE of each book from..to; and each folder of a book shown
  // (shownFrom..shownTo) listed once, for the bookmark that no book has.
  auto issues = [](int from, int to, int shownFrom, int shownTo) {
    std::multiset<std::string> names;
    for (int i = from; i <= to; ++i) {
      char name[24];
      std::snprintf(name, sizeof name, "book%02d/%s", i, i == 1 ? "issue" : "ISSUE");
      names.insert(name);
    }
    if (from == 1) names.insert("book01/");
    for (int i = shownFrom; i <= shownTo; ++i) {
      char name[24];
      std::snprintf(name, sizeof name, "book%02d/", i);
      names.insert(name);
    }
    return names;
  };

  OpenWatch watch(folders);
  std::vector<ShelfBook> books = findShelfBooks(s.dir.path());
  ASSERT_EQ(books.size(), 40u);
  EXPECT_EQ(watch.opened(), (std::multiset<std::string>{"book01/"}))
      << "finding the books opens no ISSUE and lists only the folder without its exact name";

  EXPECT_THROW(runShelf(s.console, books), ScriptEnded);
  EXPECT_EQ(s.text(22), "         P    TITLE 16 ················· book16");
  EXPECT_EQ(watch.opened(), issues(1, 32, 1, 16)) << "the screen shown and the next one";

  s.backend.key(kPgDn).key(kPgUp).key(kPgDn).key(kPgDn);
  EXPECT_THROW(runShelf(s.console, books), ScriptEnded);
  EXPECT_EQ(s.text(14), "         H    TITLE 40 ················· book40");
  EXPECT_EQ(watch.opened(), issues(1, 40, 1, 40))
      << "each title and bookmark read once as the shelf pages";
}

}  // namespace
}  // namespace larder
