/*
 * Draws a book's screens with the reader's display code into an off-screen console and returns
 * cells, page descriptions, page starts and search bytes. HeldBookFiles reads the addressable part
 * of ISSUE into memory at its first opening and serves later openings from that buffer. The
 * drawing calls share one console, one page description and one remembered message, so order
 * matters: drawSearchBars and drawAlert build on the drawPage before them.
 */
#include "export/book_screens.h"

#include <algorithm>

#include "base/dos_names.h"
#include "base/error.h"
#include "base/posix_files.h"
#include "bookfile/book_folder.h"
#include "bookfile/page_reader.h"
#include "console/console_records.h"
#include "dialogs/text_viewer.h"
#include "dialogs/viewer_window.h"
#include "drawing/message_line.h"
#include "page/page_render.h"
#include "reader/opening_screen.h"
#include "search/scan_core.h"

namespace larder {

namespace {

// The exports show the screens of a colour display.
constexpr ScreenLayout kColourLayout{.colourDisplay = 1};

// A view of the held first bytes of a file; what lies past them is read
// from the file itself.
class HeldFile : public InputFile {
 public:
  HeldFile(std::shared_ptr<InputFile> file, std::shared_ptr<const std::vector<std::uint8_t>> held)
      : file_(std::move(file)), held_(std::move(held)) {}
  std::int64_t length() override { return file_->length(); }
  std::size_t readAt(std::int64_t offset, std::span<std::uint8_t> into) override {
    if (offset < 0 || static_cast<std::size_t>(offset) >= held_->size())
      return file_->readAt(offset, into);
    // A read that crosses the end of the held bytes comes back short. With 1000 held, 200 asked at
    // offset 900 give 100, and the caller's next read, at 1000, goes to the file.
    std::size_t n = std::min(into.size(), held_->size() - static_cast<std::size_t>(offset));
    std::copy_n(held_->begin() + offset, n, into.begin());
    return n;
  }

 private:
  std::shared_ptr<InputFile> file_;
  std::shared_ptr<const std::vector<std::uint8_t>> held_;
};

}  // namespace

std::unique_ptr<InputFile> HeldBookFiles::openInput(std::string_view dosName) {
  if (!sameDosName(dosName, kBookFileName)) return folder_.openInput(dosName);
  if (!book_) {
    std::shared_ptr<InputFile> file = folder_.openInput(dosName);
    auto bytes =
        std::make_shared<std::vector<std::uint8_t>>(static_cast<std::size_t>(std::min<std::int64_t>(
            file->length(), std::int64_t{kLastAddressableRecord} * kRecordLength)));
    std::size_t done = 0;
    while (done < bytes->size()) {
      std::size_t got =
          file->readAt(static_cast<std::int64_t>(done), std::span(*bytes).subspan(done));
      // readAt may give fewer bytes than asked, so the loop resumes where the last read ended; a
      // read of 0 has to stop it, or it would never finish.
      if (got == 0) break;
      done += got;
    }
    bytes->resize(done);  // a file shorter than it said
    // Set after the reading, so that when it throws, book_ stays null and the next opening starts
    // afresh.
    book_ = std::move(file);
    held_ = std::move(bytes);
  }
  return std::make_unique<HeldFile>(book_, held_);
}

// console_ is given backend_, heldFiles_ and printer_, so the class must keep declaring those
// three before it.
BookScreens::BookScreens(FileSystem& files)
    : heldFiles_(files), console_(backend_, heldFiles_, printer_) {
  console_.setTextMode();
  contentsPage_ = openBook(console_);
}

std::string BookScreens::bookTitle() {
  return readIssueRecord(console_.readRecord(kBookFile, kIssueRecord)).title;
}

std::int64_t BookScreens::bookLength() {
  return console_.fileLength(kBookFile);
}

// Starts come in ascending order; the list is empty when ISSUE ends before kFirstPage.
std::vector<int> BookScreens::pageStarts() {
  std::vector<int> starts;
  const int last = addressableRecords(bookLength());
  for (int r = kFirstPage; r <= last; ++r) {
    Record record = console_.readRecord(kBookFile, r);
    if (startsPage(record)) starts.push_back(r);
  }
  return starts;
}

std::string BookScreens::searchableBytes() {
  const int last = addressableRecords(bookLength());
  // Sized and zero-filled at once: if reading ends early, the rest stays zero and the length is
  // still whole records.
  std::string bytes(static_cast<std::size_t>(last) * kRecordLength, '\0');
  std::size_t done = 0;
  while (done < bytes.size()) {
    std::size_t got = console_.readBytes(
        kBookFile, static_cast<std::int64_t>(done),
        std::span(reinterpret_cast<std::uint8_t*>(bytes.data()) + done, bytes.size() - done));
    if (got == 0) break;
    done += got;
  }
  return bytes;
}

bool BookScreens::hasTitlePage() {
  return console_.fileExists(kTitleFileName);
}

void BookScreens::drawOpeningScreen(bool withTitle) {
  showOpeningScreen(console_, files_, kColourLayout, withTitle);
}

void BookScreens::drawTitlePage() {
  console_.setColour(7, 1, 1);
  console_.clearScreen();
  if (hasTitlePage()) showTitlePage(console_, files_, kColourLayout.colourDisplay);
}

DrawnPage BookScreens::drawPage(int record, bool findOn, bool found) {
  DrawnPage drawn;
  drawn.record = record;
  // The page's name: the header's first field, read as the page display reads it.
  ConsoleRecords records(console_, kBookFile);
  drawn.name = readPageHeader(records, record).pageName;
  showPage(console_, files_,
           PageView{.page = record,
                    .contentsPage = contentsPage_,
                    .findOn = findOn || found,
                    .justFound = found,
                    .colourDisplay = kColourLayout.colourDisplay},
           page_);
  // A drawing with a search leaves ownMessage_ alone, so drawSearchBars still gets the message of
  // the last plain drawing.
  if (!findOn && !found) ownMessage_ = page_.pageMessage;
  drawn.page = page_;
  return drawn;
}

// The record must be the page last drawn plainly, since page_ and ownMessage_ are passed on
// without being checked against it.
void BookScreens::drawSearchBars(int record, bool found) {
  drawPageBars(console_,
               PageView{.page = record,
                        .contentsPage = contentsPage_,
                        .findOn = true,
                        .justFound = found,
                        .colourDisplay = kColourLayout.colourDisplay},
               page_, ownMessage_);
}

Screen BookScreens::drawAlert(std::string_view markup) {
  showAlert(console_, markup, page_.pageMessage);
  return backend_.presented();
}

void BookScreens::drawViewerFrame(const std::string& name) {
  // Without the qualifier the name would find this member, not the free function.
  larder::drawViewerFrame(console_, name, kColourLayout.colourDisplay);
}

std::uint8_t BookScreens::viewerTextColour() {
  return static_cast<std::uint8_t>(kDocTextColour & 15);
}

// False does not mean the document can be read: a bad name or a missing file gives false too, and
// is left for openDocument to meet.
bool BookScreens::documentLeadsOutside(const std::string& name) {
  // Only a folder's files can be links; an image or archive holds none.
  auto* folder = dynamic_cast<PosixFileSystem*>(&heldFiles_.files());
  if (folder == nullptr) return false;
  std::filesystem::path path;
  try {
    path = resolveDosName(folder->folder(), name);
  } catch (const BasicError&) {
    return false;  // a bad name, which reading reports
  }
  std::error_code ec;
  return std::filesystem::exists(path, ec) && !leadsInsideFolder(folder->folder(), path);
}

TextDocument BookScreens::openDocument(const std::string& name) {
  return larder::openDocument(console_, name);
}

}  // namespace larder
