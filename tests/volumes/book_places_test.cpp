// Where books are found: folders, and images and archives beside them, one
// place for each book inside.
#include "volumes/book_places.h"

#include <gtest/gtest.h>

#include "volume_fixture.h"

namespace larder::testing {
namespace {

std::vector<std::string> shownPaths(const std::vector<BookPlace>& books,
                                    const std::filesystem::path& base) {
  std::vector<std::string> paths;
  for (const BookPlace& b : books) paths.push_back(b.shown().lexically_relative(base).string());
  return paths;
}

// A shelf: a book folder, an image with a book, a zip with two, and files
// that hold none (a text file, and an image of nothing).
void makeShelf(const std::filesystem::path& shelf) {
  std::string book = shellQuoted(sampleBook()) + "/*";
  std::string at = shellQuoted(shelf);
  shell("mkdir -p " + at + "/Breads " + at + "/empty " + at + "/zipped/ONE " + at +
        "/zipped/TWO && cp " + book + " " + at + "/Breads && cp " + book + " " + at +
        "/zipped/ONE && cp " + book + " " + at + "/zipped/TWO");
  shell("mformat -C -f 1440 -i " + at + "/soups.img :: && mcopy -i " + at + "/soups.img " + book +
        " ::");
  shell("cd " + at + "/zipped && zip -qr ../pair.ZIP ONE TWO && cd .. && rm -r zipped");
  shell("echo notes >" + at + "/notes.txt && head -c 5000 /dev/urandom >" + at + "/broken.img");
}

TEST(BookPlaces, AShelfListsEachBookInsideTheImagesAndArchivesOfItsFolder) {
  TempDir dir;
  makeShelf(dir.path());
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(dir.path()))
    names.push_back(entry.path().filename().string());
  std::vector<BookPlace> books = shelfVolumeBooks(dir.path(), names);
  EXPECT_EQ(shownPaths(books, dir.path()),
            (std::vector<std::string>{"pair.ZIP/ONE", "pair.ZIP/TWO", "soups.img"}));
  for (const BookPlace& book : books) {
    SCOPED_TRACE(book.shown().string());
    std::unique_ptr<FileSystem> files = book.files();
    EXPECT_EQ(files->openInput("ISSUE")->length(),
              static_cast<std::int64_t>(readBytes(sampleBook() / "ISSUE").size()));
  }
  EXPECT_EQ(books[0].inside, "ONE");
  EXPECT_TRUE(books[0].inVolume());
  // A book's files keep its image open after the places are gone.
  std::unique_ptr<FileSystem> files = volumeBooks(dir.path() / "soups.img").at(0).files();
  EXPECT_TRUE(files->exists("LOGO.2"));
  EXPECT_EQ(files->openInput("LOGO.2")->length(), 768);
}

TEST(BookPlaces, BooksBelowAFolderIncludeThoseInImagesAndArchivesAtAnyDepth) {
  TempDir dir;
  makeShelf(dir.path() / "deep" / "shelf");
  shell("cp -r " + shellQuoted(sampleBook()) + " " + shellQuoted(dir.path() / "top"));
  EXPECT_EQ(shownPaths(booksBelow(dir.path()).books, dir.path()),
            (std::vector<std::string>{"deep/shelf/Breads", "deep/shelf/pair.ZIP/ONE",
                                      "deep/shelf/pair.ZIP/TWO", "deep/shelf/soups.img", "top"}));
  EXPECT_TRUE(folderHoldsBook(dir.path() / "top"));
  EXPECT_FALSE(folderHoldsBook(dir.path() / "deep"));
}

}  // namespace
}  // namespace larder::testing
