// The archive source against archives made by bsdtar and zip, as users make
// them of a disk's files, and against damaged and hostile ones.
#include "volumes/archive.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "base/files.h"
#include "volume_fixture.h"
#include "volumes/book_volume.h"

namespace larder::testing {
namespace {

// Commands run in a folder holding the sample book's files in the folder
// COOKBOOK; OUT is the archive made.
struct ArchiveKind {
  const char* name;
  const char* make;
};
// Every archive ends up under the plain name OUT. bsdtar -a picks its format from the suffix, so
// that command writes OUT.zip first and then moves it back.
const ArchiveKind kKinds[] = {
    {"zip (Info-ZIP)", "zip -qr OUT COOKBOOK"},
    {"zip (bsdtar)", "bsdtar -a -cf OUT.zip COOKBOOK && mv OUT.zip OUT"},
    {"7z", "bsdtar --format 7zip -cf OUT COOKBOOK"},
    {"tar", "bsdtar -cf OUT COOKBOOK"},
    {"tar.gz", "bsdtar -czf OUT COOKBOOK"},
    {"tar.bz2", "bsdtar -cjf OUT COOKBOOK"},
    {"tar.xz", "bsdtar -cJf OUT COOKBOOK"},
    {"tar.zst", "bsdtar --zstd -cf OUT COOKBOOK"},
    {"cpio", "bsdtar --format cpio -cf OUT COOKBOOK"},
    {"ISO 9660", "bsdtar --format iso9660 -cf OUT COOKBOOK"},
    {"ISO 9660 level 1, no Rock Ridge or Joliet",
     "bsdtar --format iso9660 --options 'iso-level=1,!rockridge,!joliet' -cf OUT COOKBOOK"},
    {"cab (MSZIP)", "gcab -c -z OUT COOKBOOK/*"},
    {"cab (stored)", "gcab -c OUT COOKBOOK/*"},
    {"lzh (LHa)", "lha -aq OUT.lzh COOKBOOK/* && mv OUT.lzh OUT"},
};

std::string with(std::string command, const std::filesystem::path& out) {
  for (std::size_t at; (at = command.find("OUT")) != std::string::npos;) {
    command.replace(at, 3, shellQuoted(out));
  }
  return command;
}

// A scratch folder with the sample book in COOKBOOK.
void stageBook(const TempDir& dir, const std::string& folder = "COOKBOOK") {
  std::filesystem::create_directories(dir.path() / folder);
  shell("cp " + shellQuoted(sampleBook()) + "/* " + shellQuoted(dir.path() / folder));
}

std::filesystem::path makeArchive(const TempDir& dir, const std::string& command,
                                  const std::string& name = "book.arc") {
  std::filesystem::path out = dir.path() / name;
  // The tests reuse the name book.arc, and zip adds to an archive that exists, so a leftover would
  // mix its entries into the new one.
  std::filesystem::remove(out);
  // Running inside the scratch folder keeps entry names relative: they begin with COOKBOOK, not
  // with the scratch path.
  shell("cd " + shellQuoted(dir.path()) + " && " + with(command, out));
  return out;
}

TEST(Archive, EveryKindHoldsTheSampleBook) {
  TempDir dir;
  stageBook(dir);
  for (const ArchiveKind& kind : kKinds) {
    SCOPED_TRACE(kind.name);
    std::unique_ptr<Volume> volume = openVolume(makeArchive(dir, kind.make));
    std::vector<VolumeBook> books = findVolumeBooks(*volume);
    // Stops here unless there is exactly one book, since books[0] is used next.
    ASSERT_EQ(books.size(), 1u);
    EXPECT_EQ(books[0].path, "COOKBOOK");
    expectSampleBook(*volume, *books[0].folder);
  }
}

TEST(Archive, BooksAreFoundInTheRootOrInFolders) {
  TempDir dir;
  stageBook(dir, "root");
  stageBook(dir, "shelf/Breads");
  stageBook(dir, "shelf/more/SOUPS");
  stageBook(dir, "shelf/more/SOUPS/INNER");  // inside a book: not looked for
  // Five folders down, beyond the search, while shelf/more/SOUPS at three is still found.
  stageBook(dir, "deep/a/b/c/TOO-DEEP");
  // Packed from within root, ISSUE lies at the top of the archive, so the book's path is the empty
  // string.
  std::filesystem::path root = makeArchive(dir, "cd root && zip -qr OUT .");
  std::unique_ptr<Volume> volume = openVolume(root);
  std::vector<VolumeBook> books = findVolumeBooks(*volume);
  ASSERT_EQ(books.size(), 1u);
  EXPECT_EQ(books[0].path, "");
  expectSampleBook(*volume, *books[0].folder);

  volume = openVolume(makeArchive(dir, "bsdtar -cf OUT shelf deep"));
  books = findVolumeBooks(*volume);
  std::vector<std::string> paths;
  // Path and name are joined to check both at once: the path uses backslashes, and the name is its
  // last folder.
  for (const VolumeBook& b : books) paths.push_back(b.path + "|" + b.name);
  EXPECT_EQ(paths, (std::vector<std::string>{"shelf\\Breads|Breads", "shelf\\more\\SOUPS|SOUPS"}));

  dir.write("notes.txt", "no book here");
  volume = openVolume(makeArchive(dir, "zip -q OUT notes.txt"));
  EXPECT_TRUE(findVolumeBooks(*volume).empty());
}

// A file is read as far as it is used, and ISSUE no further than the
// records a book can address, however far the archive says it goes.
TEST(Archive, AnEntryIsReadOnlyAsFarAsItIsUsedAndNeverPastItsLimit) {
  TempDir dir;
  std::filesystem::create_directories(dir.path() / "BIG");
  // Both files are larger than their limits: 64 MiB against 32767 * 128 = 4,194,176 bytes for
  // ISSUE, and 20 MiB against 16 MiB for the document.
  shell("head -c 64M /dev/zero >" + shellQuoted(dir.path() / "BIG/ISSUE"));
  shell("head -c 20M /dev/zero >" + shellQuoted(dir.path() / "BIG/HUGE.DOC"));
  std::unique_ptr<Volume> volume = openVolume(makeArchive(dir, "bsdtar -czf OUT BIG"));
  std::unique_ptr<FileSystem> files = volume->files(*findVolumeBooks(*volume).at(0).folder);
  std::unique_ptr<InputFile> issue = files->openInput("ISSUE");
  EXPECT_EQ(issue->length(), 32767 * 128);
  std::vector<std::uint8_t> record(128, 1);
  EXPECT_EQ(issue->readAt(0, record), 128u);
  // The last whole record starts at 32766 * 128 = 4,194,048 and is read in full. The next read
  // starts right at the limit and gets 0 bytes, as at the end of a file, though the entry goes on.
  EXPECT_EQ(issue->readAt(32766 * 128, record), 128u);
  EXPECT_EQ(issue->readAt(32767 * 128, record), 0u);
  EXPECT_EQ(files->openInput("HUGE.DOC")->length(), 16 << 20);
  // The limit for ISSUE holds for the name in lower case too.
  EXPECT_EQ(largestArchiveFile("issue"), 32767 * 128);
}

TEST(Archive, EachBadArchiveIsOneLineSayingWhatIsWrong) {
  TempDir dir;
  stageBook(dir);
  std::filesystem::path zip = makeArchive(dir, "zip -qr OUT COOKBOOK", "good.zip");
  std::vector<std::uint8_t> bytes = readBytes(zip);
  // The central directory's signature, damaged.
  std::vector<std::uint8_t> broken = bytes;
  // A zip ends with a record of at least 22 bytes, and the central directory stands before it. The
  // search goes backwards, so it damages the last entry's header there; the first index tried is
  // size - 23, which keeps at + 3 within the bytes.
  for (std::size_t at = broken.size() - 22; at-- > 0;) {
    if (broken[at] == 'P' && broken[at + 1] == 'K' && broken[at + 2] == 1 && broken[at + 3] == 2) {
      broken[at + 2] = 9;
      break;
    }
  }
  writeBytes(dir.path() / "broken.zip", broken);
  // The central directory is at the end of a zip, so keeping the first 3000 bytes loses it. The
  // good archive must be longer than that.
  std::vector<std::uint8_t> cut(bytes.begin(), bytes.begin() + 3000);
  writeBytes(dir.path() / "cut.zip", cut);
  makeArchive(dir, "zip -qr -P secret OUT COOKBOOK", "secret.zip");
  makeArchive(dir, "bsdtar -czf OUT COOKBOOK", "book.tgz");
  std::vector<std::uint8_t> tgz = readBytes(dir.path() / "book.tgz");
  tgz.resize(tgz.size() / 2);
  writeBytes(dir.path() / "cut.tgz", tgz);
  // A stream that expands past what any book needs before its entries end.
  shell("truncate -s 300M " + shellQuoted(dir.path() / "zeros"));
  // The file zeros is all hole; --no-read-sparse has its 300 MiB written out as data. It comes
  // before COOKBOOK, so a reader has to pass the 256 MiB limit before it reaches the book.
  makeArchive(dir, "bsdtar --no-read-sparse --zstd -cf OUT zeros COOKBOOK", "bomb.tar.zst");
  dir.write("text.txt", "just some text\n");
  dir.write("empty", "");

  struct Bad {
    const char* file;
    // Only the start of the message, as details may follow it.
    const char* says;
  };
  const Bad bads[] = {
      {"broken.zip", "the archive is damaged: "},
      {"cut.zip", "the archive is damaged: "},
      {"secret.zip", "the archive holds an encrypted entry (COOKBOOK/"},
      {"cut.tgz", "the archive is damaged: "},
      {"bomb.tar.zst", "the archive expands past 256 MiB, more than any book needs"},
      {"text.txt",
       "not a book folder (a book is a folder holding ISSUE), nor a FAT or ImageDisk image or an "
       "archive Larder knows"},
      {"empty", "the file is empty"},
  };
  for (const Bad& bad : bads) {
    SCOPED_TRACE(bad.file);
    auto start = std::chrono::steady_clock::now();
    std::string error = volumeError(dir.path() / bad.file);
    // Refusing must be quick as well, even for the archive that would expand to 300 MiB.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(1));
    // Searching backwards from position 0 can match only there, so this tests that the error
    // starts with the text.
    EXPECT_EQ(error.rfind(bad.says, 0), 0u) << error;
    EXPECT_EQ(error.find('\n'), std::string::npos) << error;
  }
}

}  // namespace
}  // namespace larder::testing
