// The export's folder with the book's ISSUE held: each byte of it is read
// from the folder once, whatever the reader's code asks for and how often.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "base/error.h"
#include "bookfile/format.h"
#include "export/book_screens.h"

namespace larder {
namespace {

// Files in memory that count the bytes read from each name and its opens.
class CountingFiles : public FileSystem {
 public:
  std::map<std::string, std::string> files;
  // Both maps are keyed by the stored name, and operator[] starts a name at zero. An open file
  // keeps a reference into bytesRead, which stays valid because std::map does not move its
  // elements when others are added.
  std::map<std::string, std::size_t> bytesRead, opens;

  // The lookup is exact: a request for "issue" would throw here although "ISSUE" is held, so this
  // folder does no case matching for its caller.
  std::unique_ptr<InputFile> openInput(std::string_view dosName) override {
    auto it = files.find(std::string(dosName));
    if (it == files.end()) throw BasicError(kFileNotFound);
    ++opens[it->first];
    return std::make_unique<Counted>(it->second, bytesRead[it->first]);
  }
  std::unique_ptr<OutputFile> createOutput(std::string_view) override {
    throw BasicError(kDiskWriteProtect);
  }
  void remove(std::string_view) override {}
  bool exists(std::string_view dosName) override { return files.count(std::string(dosName)) > 0; }

 private:
  struct Counted : MemoryFile {
    Counted(const std::string& bytes, std::size_t& read) : MemoryFile(bytes), read_(read) {}
    // Counts the bytes delivered, not the bytes asked for, so a read that runs past the end adds
    // only what was there.
    std::size_t readAt(std::int64_t offset, std::span<std::uint8_t> into) override {
      std::size_t n = MemoryFile::readAt(offset, into);
      read_ += n;
      return n;
    }
    std::size_t& read_;
  };
};

std::string readAll(InputFile& file, std::int64_t from, std::size_t n) {
  std::string out(n, '\0');
  // A short read shortens the string: 10 bytes asked for at 3 before the end give a string of 3.
  out.resize(file.readAt(from, std::span(reinterpret_cast<std::uint8_t*>(out.data()), n)));
  return out;
}

TEST(HeldBookFiles, ReadsEachByteOfTheBookOnceAndOtherFilesAsTheyAre) {
  CountingFiles folder;
  std::string book;
  // Record r is filled with one letter, 'a' + r % 26, so a read that lands on a neighbouring
  // record shows. The last is 299 % 26 = 13, an 'n', hence the "nnn" expected at the end of the
  // file.
  for (int r = 0; r < 300; ++r) book += std::string(kRecordLength, static_cast<char>('a' + r % 26));
  folder.files["ISSUE"] = book;
  folder.files["NOTES.DOC"] = "notes\r\n";
  HeldBookFiles held(folder);

  for (int pass = 0; pass < 3; ++pass) {
    std::unique_ptr<InputFile> issue = held.openInput(pass == 1 ? "issue" : "ISSUE");
    EXPECT_EQ(issue->length(), static_cast<std::int64_t>(book.size()));
    for (int r : {5, 0, 299, 5, 17}) {
      EXPECT_EQ(readAll(*issue, std::int64_t{r} * kRecordLength, kRecordLength),
                book.substr(static_cast<std::size_t>(r) * kRecordLength, kRecordLength));
    }
    EXPECT_EQ(readAll(*issue, static_cast<std::int64_t>(book.size()) - 3, 10), "nnn")
        << "the end of the file";
  }
  EXPECT_EQ(folder.opens["ISSUE"], 1u);
  // The loop asks for only four different records, some of them repeatedly, yet the count is the
  // size of the whole book.
  EXPECT_EQ(folder.bytesRead["ISSUE"], book.size());

  EXPECT_EQ(readAll(*held.openInput("NOTES.DOC"), 0, 100), "notes\r\n");
  EXPECT_EQ(readAll(*held.openInput("NOTES.DOC"), 0, 100), "notes\r\n");
  EXPECT_EQ(folder.opens["NOTES.DOC"], 2u) << "other files are the folder's";
  EXPECT_THROW(held.openInput("LOGO.2"), BasicError);
}

}  // namespace
}  // namespace larder
