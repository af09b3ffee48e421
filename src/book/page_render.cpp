#include "book/page_render.h"

#include "book/book_format.h"
#include "book/key_help.h"
#include "book/screen_cells.h"
#include "dialogs/message_line.h"

namespace larder {

namespace {

constexpr int kBookFile = 1;
constexpr int kTitleFile = 2;
constexpr std::string_view kHitMessage =
    "Press ^+^ for next occurrence or ^Home^ for Table of Contents.";

// Reads the header line of the page just begun into the page description.
void readHeader(Reader& reader) {
  PageHeader header = splitHeader(readLine(reader), reader.fieldSeparator);
  reader.pageType = header.pageType;
  reader.pageMessage = header.pageMessage;
  reader.pageTarget = header.pageTarget;
  if (reader.hitJustFound && reader.searchHasHit) reader.pageMessage = kHitMessage;
}

}  // namespace

void clearPageArea(Reader& reader) {
  scrollWindow(reader.console.screen(), 1, 1, 23, 80, 0, 0, 0);
}

std::string drawPageLines(Reader& reader) {
  Console& con = reader.console;
  for (int row = reader.pageAreaTop;; ++row) {
    std::string line = readLine(reader);
    char kind = line.empty() ? '\0' : line[0];
    if (kind != 'T' && kind != 'C') return line.empty() ? line : line.substr(1);
    // Lines below the page area are read and passed over, so the page still
    // ends at its trailer.
    if (row > reader.pageAreaBottom) continue;
    con.moveCursor(row, reader.pageAreaLeft);
    con.setColour(7, 0);
    std::string text = line.substr(1);
    text += '\x1F';
    writeCells(con.screen(), text, reader.colourDisplay, con.cursorColumn() - 1,
               con.cursorRow() - 1);
  }
}

void showPage(Reader& reader) {
  Console& con = reader.console;
  clearPageArea(reader);
  beginPage(reader, kBookFile, reader.currentPage);
  readHeader(reader);
  std::string trailer = drawPageLines(reader);
  // The background under the middle of the last page row, blink bit included.
  reader.pageBackground = con.cellColour(23, 40) / 16;
  PageTrailer links = readTrailer(trailer);
  reader.previousPage = links.previousPage;
  reader.nextPage = links.nextPage;
  reader.menuPage = links.menuPage;
  if (reader.pageType == "S") readChoices(reader, trailer);
  drawKeyHelp(reader);
  if (!reader.pageMessage.empty()) showMessage(reader, reader.pageMessage);
  con.tone(300, 1);
  con.tone(1000, 0.5);
}

void showTitlePage(Reader& reader) {
  Console& con = reader.console;
  con.openRecords(kTitleFile, "LOGO.2");
  reader.lineSourceFile = kTitleFile;
  beginPage(reader, kTitleFile, 1);
  readHeader(reader);
  drawPageLines(reader);
  con.closeFile(kTitleFile);
  reader.lineSourceFile = kBookFile;
}

}  // namespace larder
