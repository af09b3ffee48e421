// The bookmark of a book in an image or archive: kept in the state folder,
// one file per book, never in the image.
#include "launch/state_bookmark.h"

#include <gtest/gtest.h>

#include "base/error.h"
#include "support/scenario.h"
#include "support/test_helpers.h"

namespace larder {
namespace {

namespace fs = std::filesystem;

TEST(StateBookmark, TheFolderComesFromXdgStateHomeOrHome) {
  struct Case {
    const char* xdg;
    const char* home;
    const char* folder;
  };
  // XDG_STATE_HOME counts only when it is an absolute path: unset, empty and "relative" all fall
  // back to .local/state under HOME. With neither variable the result is an empty path, which the
  // last test passes on as a folder.
  const Case cases[] = {
      {.xdg = "/state", .home = "/home/cook", .folder = "/state/larder/bookmarks"},
      {.xdg = nullptr, .home = "/home/cook", .folder = "/home/cook/.local/state/larder/bookmarks"},
      {.xdg = "", .home = "/home/cook", .folder = "/home/cook/.local/state/larder/bookmarks"},
      {.xdg = "relative",
       .home = "/home/cook",
       .folder = "/home/cook/.local/state/larder/bookmarks"},
      {.xdg = nullptr, .home = nullptr, .folder = ""},
  };
  for (const Case& c : cases) EXPECT_EQ(bookmarkFolder(c.xdg, c.home), fs::path(c.folder));
}

TEST(StateBookmark, BooksOfTheSameNameInDifferentPlacesHaveTheirOwnFile) {
  auto name = [](const char* source, const char* inside) {
    return bookmarkFileName(
        {.source = source, .inside = inside, .volume = nullptr, .folder = nullptr, .packed = true});
  };
  std::string here = name("/books/a/cookbook.img", "");
  // rfind with position 0 can match only at the start, so this is a prefix test; what follows the
  // hyphen is left open, and only has to be the same for the same place and differ for another.
  EXPECT_EQ(here.rfind("cookbook.img-", 0), 0u) << here;
  EXPECT_EQ(here, name("/books/a/cookbook.img", ""));
  EXPECT_NE(here, name("/books/b/cookbook.img", ""));
  // The backslash of the inside path becomes an underscore, as do the space and colon below, while
  // dots stay.
  EXPECT_EQ(name("/cd/books.iso", "DISK1\\SOUPS").rfind("books.iso-DISK1_SOUPS-", 0), 0u);
  EXPECT_NE(name("/cd/books.iso", "DISK1\\SOUPS"), name("/cd/books.iso", "DISK1\\BREADS"));
  EXPECT_EQ(name("/x/my cook:book.zip", "").rfind("my_cook_book.zip-", 0), 0u);
}

// Read-only book files in memory: ISSUE only.
class BookFiles : public FileSystem {
 public:
  std::unique_ptr<InputFile> openInput(std::string_view name) override {
    if (name != "ISSUE") throw BasicError(kFileNotFound);
    return std::make_unique<MemoryFile>(std::string_view("book"));
  }
  // Both changing calls throw, so a bookmark write or removal passed on to the book's own files
  // would fail the test.
  std::unique_ptr<OutputFile> createOutput(std::string_view) override {
    throw BasicError(kDiskWriteProtect);
  }
  void remove(std::string_view) override { throw BasicError(kDiskWriteProtect); }
  bool exists(std::string_view name) override { return name == "ISSUE"; }
};

TEST(StateBookmark, OnlyTheBookmarkIsWrittenAndItGoesToTheStateFolder) {
  testing::TempDir dir;
  fs::path folder = dir.path() / "state" / "larder" / "bookmarks";
  // The test does not create this folder beforehand, so saving the bookmark has to.
  StateBookmarkFiles files(std::make_unique<BookFiles>(), folder, "cookbook.img-0123");
  EXPECT_TRUE(files.exists("ISSUE"));
  EXPECT_FALSE(files.exists("BOOKMARK"));
  EXPECT_EQ(testing::errorOf([&] { files.openInput("bookmark"); }), kFileNotFound);
  // "Bookmark" here and "BOOKMARK" below must reach the same file: the name is matched without
  // regard to case.
  std::unique_ptr<OutputFile> out = files.createOutput("Bookmark");
  const std::string_view line = " 12 \r\n";
  out->write(std::span(reinterpret_cast<const std::uint8_t*>(line.data()), line.size()));
  out->commit();
  EXPECT_EQ(dir.read("state/larder/bookmarks/cookbook.img-0123"), line);
  EXPECT_TRUE(files.exists("BOOKMARK"));
  // Six bytes: a space, "12", a space, CR and LF.
  EXPECT_EQ(files.openInput("BOOKMARK")->length(), 6);
  files.remove("BOOKMARK");
  EXPECT_FALSE(files.exists("BOOKMARK"));
  // A bookmark in a sub-folder is refused too; only the bare name is redirected.
  for (const char* other : {"ISSUE", "NOTES.DOC", "SUB\\BOOKMARK"}) {
    EXPECT_EQ(testing::errorOf([&] { files.createOutput(other); }), kDiskWriteProtect) << other;
  }
  // With no state folder, creating the bookmark reports write protection and looking for it finds
  // none.
  StateBookmarkFiles nowhere(std::make_unique<BookFiles>(), fs::path(), "x");
  EXPECT_EQ(testing::errorOf([&] { nowhere.createOutput("BOOKMARK"); }), kDiskWriteProtect);
  EXPECT_FALSE(nowhere.exists("BOOKMARK"));
}

}  // namespace
}  // namespace larder
