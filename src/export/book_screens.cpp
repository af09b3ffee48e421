#include "export/book_screens.h"

#include "base/error.h"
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

}  // namespace

BookScreens::BookScreens(FileSystem& files)
    : folder_(files), console_(backend_, folder_, printer_) {
  console_.setTextMode();
  contentsPage_ = openBook(console_);
}

std::string BookScreens::bookTitle() {
  return readIssueRecord(console_.readRecord(kBookFile, kIssueRecord)).title;
}

std::int64_t BookScreens::bookLength() {
  return console_.fileLength(kBookFile);
}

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

void BookScreens::drawOpeningScreen() {
  showOpeningScreen(console_, files_, kColourLayout);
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
  drawn.page = page_;
  return drawn;
}

Screen BookScreens::drawAlert(std::string_view markup) {
  showAlert(console_, markup, page_.pageMessage);
  return backend_.presented();
}

void BookScreens::drawViewerFrame(const std::string& name) {
  larder::drawViewerFrame(console_, name, kColourLayout.colourDisplay);
}

std::uint8_t BookScreens::viewerTextColour() {
  return static_cast<std::uint8_t>(kDocTextColour & 15);
}

std::vector<std::string> BookScreens::documentLines(const std::string& name) {
  return readDocumentLines(console_, name);
}

}  // namespace larder
