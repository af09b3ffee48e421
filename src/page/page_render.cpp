#include "page/page_render.h"

#include "console/console_records.h"
#include "drawing/key_help.h"
#include "drawing/message_line.h"
#include "drawing/screen_cells.h"

namespace larder {

namespace {

constexpr std::string_view kHitMessage =
    "Press ^+^ for next occurrence or ^Home^ for Table of Contents.";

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

std::string drawPageLines(Console& con, BookFiles& files, int colourDisplay) {
  for (int row = kPageArea.top;; ++row) {
    std::string line = readLine(con, files);
    char kind = line.empty() ? kLineEnd : line[0];
    if (!isBodyKind(kind)) return std::string(trailerText(line));
    // Lines below the page area are read and passed over, so the page still
    // ends at its trailer.
    if (row > kPageArea.bottom) continue;
    con.moveCursor(row, kPageArea.left);
    con.setColour(7, 0);
    std::string text = line.substr(1);
    text += static_cast<char>(kTextEnd);
    writeCells(con.screen(), text, colourDisplay, con.cursorColumn() - 1, con.cursorRow() - 1);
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
  PageHeader header = splitHeader(readLine(con, files));
  page.pageType = header.pageType;
  page.pageMessage = view.findOn && view.justFound ? std::string(kHitMessage) : header.pageMessage;
  page.pageTarget = header.pageTarget;
  std::string trailer = drawPageLines(con, files, view.colourDisplay);
  // The background under the middle of the last page row, blink bit included.
  page.pageBackground = con.cellColour(kPageArea.bottom, 40) / 16;
  PageTrailer links = readTrailer(trailer);
  page.previousPage = links.previousPage;
  page.nextPage = links.nextPage;
  page.menuPage = links.menuPage;
  if (holdsChoiceTable(page.pageType)) readChoices(page, trailer);
  drawKeyHelp(con, pageKeyHelp(view.page, view.contentsPage, page.menuPage, view.findOn));
  if (!page.pageMessage.empty()) showMessage(con, page.pageMessage);
  con.tone(300, 1);
  con.tone(1000, 0.5);
}

void showTitlePage(Console& con, BookFiles& files, int colourDisplay) {
  con.openRecords(kTitleFile, kTitleFileName);
  files.lineSourceFile = kTitleFile;
  beginPage(con, files, kTitleFile, kTitlePage);
  // The header says nothing the title page shows, but one that cannot be
  // split stops the reader as on any page.
  splitHeader(readLine(con, files));
  drawPageLines(con, files, colourDisplay);
  con.closeFile(kTitleFile);
  files.lineSourceFile = kBookFile;
}

}  // namespace larder
