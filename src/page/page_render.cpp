#include "page/page_render.h"

#include "bookfile/body_text.h"
#include "console/console_records.h"
#include "drawing/key_help.h"
#include "drawing/message_line.h"
#include "drawing/screen_cells.h"

namespace larder {

namespace {

constexpr std::string_view kHitMessage =
    "Press ^+^ for next occurrence or ^Home^ for Table of Contents.";

// The header of the page being read, each field kept to kHeaderFieldKept
// bytes, so that a header of any length takes little memory.
PageHeader readHeader(Console& con, BookFiles& files) {
  ConsoleRecords records(con, files.lineSourceFile);
  return splitHeader(readHeaderLine(files.lineReader, records));
}

}  // namespace

void beginPage(Console& con, BookFiles& files, int file, long firstRecord) {
  ConsoleRecords records(con, file);
  beginPage(files.lineReader, records, firstRecord);
}

std::string readLine(Console& con, BookFiles& files) {
  ConsoleRecords records(con, files.lineSourceFile);
  return readLine(files.lineReader, records);
}

void readChoices(PageDescription& page, std::string_view trailerText) {
  ChoiceTable table = readChoiceTable(trailerText);
  page.choiceKeys = table.choiceKeys;
  std::copy(table.choicePages.begin(), table.choicePages.end(), page.choicePages.begin());
}

void clearPageArea(Console& con) {
  blankRect(con.screen(), kPageArea, 0);
}

// Each line is read in pieces and only what its rows can show is kept (a
// body line draws on to the screen's end), so that a line of any length
// takes little memory; the trailer is read as far as its links and choice
// table go.
std::string drawPageLines(Console& con, BookFiles& files, int colourDisplay) {
  ConsoleRecords records(con, files.lineSourceFile);
  for (int row = kPageArea.top;; ++row) {
    // Lines below the page area are read and passed over, so the page still
    // ends at its trailer.
    const bool shown = row <= kPageArea.bottom;
    if (shown) {
      con.moveCursor(row, kPageArea.left);
      con.setColour(7, 0);
    }
    const int column = con.cursorColumn() - 1, top = con.cursorRow() - 1;
    BodyTextPrefix body(Screen::kRows * Screen::kColumns - (top * Screen::kColumns + column));
    char kind = kLineEnd;
    bool first = true;
    std::string trailer;
    readLinePieces(files.lineReader, records, [&](std::string_view piece) {
      if (first) {
        kind = piece[0];
        piece.remove_prefix(1);
        first = false;
      }
      if (!isBodyKind(kind)) {
        if (trailer.size() < kTrailerKept - 1)
          trailer += piece.substr(0, kTrailerKept - 1 - trailer.size());
      } else if (shown) {
        body.feed(piece);
      }
    });
    if (!isBodyKind(kind)) return trailer;
    if (!shown) continue;
    writeCells(con.screen(), body.text(), colourDisplay, column, top);
  }
}

PageView pageView(const Navigation& nav, const SearchState& search, const ScreenLayout& layout) {
  return PageView{.page = nav.currentPage,
                  .contentsPage = nav.contentsPage,
                  .findOn = search.searchHasHit,
                  .justFound = search.hitJustFound,
                  .colourDisplay = layout.colourDisplay};
}

void showPage(Console& con, BookFiles& files, const PageView& view, PageDescription& page) {
  clearPageArea(con);
  beginPage(con, files, kBookFile, view.page);
  PageHeader header = readHeader(con, files);
  page.pageType = header.pageType;
  page.pageTarget = header.pageTarget;
  std::string trailer = drawPageLines(con, files, view.colourDisplay);
  // The background under the middle of the last page row, blink bit included.
  page.pageBackground = con.cellColour(kPageArea.bottom, 40) / 16;
  PageTrailer links = readTrailer(trailer);
  page.previousPage = links.previousPage;
  page.nextPage = links.nextPage;
  page.menuPage = links.menuPage;
  if (holdsChoiceTable(page.pageType)) readChoices(page, trailer);
  drawPageBars(con, view, page, header.pageMessage);
  con.tone(300, 1);
  con.tone(1000, 0.5);
}

void drawPageBars(Console& con, const PageView& view, PageDescription& page,
                  const std::string& ownMessage) {
  page.pageMessage = view.findOn && view.justFound ? std::string(kHitMessage) : ownMessage;
  drawKeyHelp(con, pageKeyHelp(view.page, view.contentsPage, page.menuPage, view.findOn));
  if (!page.pageMessage.empty()) showMessage(con, page.pageMessage);
}

void showTitlePage(Console& con, BookFiles& files, int colourDisplay) {
  con.openRecords(kTitleFile, kTitleFileName);
  files.lineSourceFile = kTitleFile;
  beginPage(con, files, kTitleFile, kTitlePage);
  // The header says nothing the title page shows, but one that cannot be
  // split stops the reader as on any page.
  readHeader(con, files);
  drawPageLines(con, files, colourDisplay);
  con.closeFile(kTitleFile);
  files.lineSourceFile = kBookFile;
}

}  // namespace larder
