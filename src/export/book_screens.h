#pragma once
// A book's screens drawn by the reader's own drawing (the page display, the
// opening screen, the viewer's frame) into an off-screen console, for
// exports: nothing is shown, no key is read, nothing sounds.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/files.h"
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
  // (when LOGO.2 is there) and the prompt for a key.
  void drawOpeningScreen();
  // The page as the reader shows it with no search remembered; or, with
  // `found`, the search just found it; or, with `findOn` only, a search is
  // remembered. Throws BasicError where the reader would stop.
  DrawnPage drawPage(int record, bool findOn = false, bool found = false);
  // The text viewer's frame for a document, with an empty window.
  void drawViewerFrame(const std::string& name);
  // The text colour of the viewer's window, for its lines.
  std::uint8_t viewerTextColour();
  // The document's lines as the viewer reads them; throws BasicError.
  std::vector<std::string> documentLines(const std::string& name);
  // Whether the title page exists.
  bool hasTitlePage();
  // The screen as an alert shows it on the message line (over whatever
  // was drawn last), before its pause ends.
  Screen drawAlert(std::string_view markup);
  // The title page alone (rows 1-23 of the opening screen, no prompt).
  void drawTitlePage();

 private:
  OffscreenBackend backend_;
  FileSystem& folder_;  // the book's files (a folder's, an image's)
  NoPrinter printer_;   // an export prints nothing
  Console console_;
  BookFiles files_;
  // The page description as the reader's page display leaves it, from one
  // page to the next (a menu page's choices stay until the next "S" page).
  PageDescription page_;
  int contentsPage_ = 0;
};

}  // namespace larder
