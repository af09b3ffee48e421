#include "page/page_render.h"

#include "console/console_records.h"
#include "drawing/key_help.h"
#include "drawing/message_line.h"
#include "drawing/screen_cells.h"

namespace larder {

namespace {

constexpr std::string_view kHitMessage =
    "Press ^+^ for next occurrence or ^Home^ for Table of Contents.";

// Reads the header line of the page just begun into the page description.
void readHeader(Reader& reader) {
  PageHeader header = splitHeader(readLine(reader));
  reader.page.pageType = header.pageType;
  reader.page.pageMessage = header.pageMessage;
  reader.page.pageTarget = header.pageTarget;
  if (reader.search.hitJustFound && reader.search.searchHasHit) {
    reader.page.pageMessage = kHitMessage;
  }
}

}  // namespace

void beginPage(Reader& reader, int file, long firstRecord) {
  ConsoleRecords records(reader.console, file);
  beginPage(reader.files.lineReader, records, firstRecord);
}

std::string readLine(Reader& reader) {
  ConsoleRecords records(reader.console, reader.files.lineSourceFile);
  return readLine(reader.files.lineReader, records);
}

void readChoices(PageDescription& page, std::string_view trailerText) {
  ChoiceTable table = readChoiceTable(trailerText);
  page.choiceKeys = table.choiceKeys;
  std::copy(table.choicePages.begin(), table.choicePages.end(), page.choicePages.begin());
}

void clearPageArea(Reader& reader) {
  scrollWindow(reader.console.screen(), 1, 1, 23, 80, 0, 0, 0);
}

std::string drawPageLines(Reader& reader) {
  Console& con = reader.console;
  for (int row = reader.layout.pageAreaTop;; ++row) {
    std::string line = readLine(reader);
    char kind = line.empty() ? kLineEnd : line[0];
    if (!isBodyKind(kind)) return std::string(trailerText(line));
    // Lines below the page area are read and passed over, so the page still
    // ends at its trailer.
    if (row > reader.layout.pageAreaBottom) continue;
    con.moveCursor(row, reader.layout.pageAreaLeft);
    con.setColour(7, 0);
    std::string text = line.substr(1);
    text += static_cast<char>(kTextEnd);
    writeCells(con.screen(), text, reader.layout.colourDisplay, con.cursorColumn() - 1,
               con.cursorRow() - 1);
  }
}

void showPage(Reader& reader) {
  Console& con = reader.console;
  clearPageArea(reader);
  beginPage(reader, kBookFile, reader.nav.currentPage);
  readHeader(reader);
  std::string trailer = drawPageLines(reader);
  // The background under the middle of the last page row, blink bit included.
  reader.page.pageBackground = con.cellColour(23, 40) / 16;
  PageTrailer links = readTrailer(trailer);
  reader.page.previousPage = links.previousPage;
  reader.page.nextPage = links.nextPage;
  reader.page.menuPage = links.menuPage;
  if (reader.page.pageType == kMenuPageType) readChoices(reader.page, trailer);
  drawKeyHelp(reader);
  if (!reader.page.pageMessage.empty()) showMessage(reader, reader.page.pageMessage);
  con.tone(300, 1);
  con.tone(1000, 0.5);
}

void showTitlePage(Reader& reader) {
  Console& con = reader.console;
  con.openRecords(kTitleFile, kTitleFileName);
  reader.files.lineSourceFile = kTitleFile;
  beginPage(reader, kTitleFile, kTitlePage);
  readHeader(reader);
  drawPageLines(reader);
  con.closeFile(kTitleFile);
  reader.files.lineSourceFile = kBookFile;
}

}  // namespace larder
