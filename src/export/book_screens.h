#pragma once
// A book's screens drawn by the reader's own drawing (the page display, the
// opening screen, the viewer's frame) into an off-screen console, for
// exports: nothing is shown, no key is read, nothing sounds.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/files.h"
#include "base/text_document.h"
#include "console/console.h"
#include "console/printer.h"
#include "offscreen/offscreen_backend.h"
#include "state/reader_state.h"

namespace larder {

// What the page display left in the page description, for the links of an
// exported page.
struct DrawnPage {
  int record = 0;
  std::string name;
  PageDescription page;
};

// The book's folder with its ISSUE read once, at its first opening, and its
// records served from memory to that opening and every later one: the
// export draws each page with the reader's own code, which reads a record
// again for each use (the page's name, its lines, the pages' starts, the
// search's bytes). Only the records the reader can address are held; any
// other name is the folder's.
class HeldBookFiles : public FileSystem {
 public:
  explicit HeldBookFiles(FileSystem& folder) : folder_(folder) {}
  std::unique_ptr<InputFile> openInput(std::string_view dosName) override;
  std::unique_ptr<OutputFile> createOutput(std::string_view dosName) override {
    return folder_.createOutput(dosName);
  }
  void remove(std::string_view dosName) override { folder_.remove(dosName); }
  bool exists(std::string_view dosName) override { return folder_.exists(dosName); }
  FileSystem& files() { return folder_; }

 private:
  FileSystem& folder_;
  std::shared_ptr<InputFile> book_;                        // ISSUE, open once it has been opened
  std::shared_ptr<const std::vector<std::uint8_t>> held_;  // its first bytes
};

class BookScreens {
 public:
  // Opens the book of the files (a folder's, an image's) as the reader does
  // at start (colour display, the bar colours, ISSUE open, the contents page
  // known); they must outlive it. Throws BasicError when ISSUE cannot be
  // opened.
  explicit BookScreens(FileSystem& files);

  const Screen& screen() const { return console_.screen(); }
  int contentsPage() const { return contentsPage_; }
  std::string bookTitle();
  std::int64_t bookLength();
  // The first records of the pages: those of ISSUE that begin with "H" from
  // the first page on, whole records only.
  std::vector<int> pageStarts();
  // ISSUE's bytes, whole records only, as the search reads them.
  std::string searchableBytes();

  // The opening screen as the reader shows it at start: the title page
  // (when LOGO.2 is there, unless `withTitle` is false) and the prompt for
  // a key. Throws BasicError where LOGO.2 cannot be drawn.
  void drawOpeningScreen(bool withTitle = true);
  // The page as the reader shows it with no search remembered; or, with
  // `found`, the search just found it; or, with `findOn` only, a search is
  // remembered. Throws BasicError where the reader would stop.
  DrawnPage drawPage(int record, bool findOn = false, bool found = false);
  // Over the page drawPage last drew with no search remembered, only its
  // bars redrawn as drawPage(record, true, found) has them: the page's
  // body is not read or drawn again.
  void drawSearchBars(int record, bool found);
  // The text viewer's frame for a document, with an empty window.
  void drawViewerFrame(const std::string& name);
  // The text colour of the viewer's window, for its lines.
  std::uint8_t viewerTextColour();
  // Whether the document the name gives is a link to a file outside the
  // book's folder, which no export copies.
  bool documentLeadsOutside(const std::string& name);
  // The document as the viewer reads it, its lines read from the file as
  // they are asked for (the file stays open until the next document is
  // opened), so that a document of any length takes little memory; throws
  // BasicError.
  TextDocument openDocument(const std::string& name);
  // Whether the title page exists.
  bool hasTitlePage();
  // The screen as an alert shows it on the message line (over whatever
  // was drawn last), before its pause ends.
  Screen drawAlert(std::string_view markup);
  // The title page alone (rows 1-23 of the opening screen, no prompt).
  void drawTitlePage();

 private:
  OffscreenBackend backend_;
  HeldBookFiles heldFiles_;  // the book's files (a folder's, an image's), ISSUE held
  NoPrinter printer_;        // an export prints nothing
  Console console_;
  BookFiles files_;
  // The page description as the reader's page display leaves it, from one
  // page to the next (a menu page's choices stay until the next "S" page).
  PageDescription page_;
  std::string ownMessage_;  // the message of the page drawn last with no search
  int contentsPage_ = 0;
};

}  // namespace larder
