#include "dialogs/viewer_window.h"

#include <string>

#include "drawing/highlight.h"
#include "drawing/message_line.h"
#include "drawing/screen_cells.h"

namespace larder {

namespace {

constexpr int kColumns = 80;
constexpr int kFrameChar = 205;  // ═
constexpr int kTabStop = 8;

// Characters 24 and 25 are the up and down arrows.
constexpr std::string_view kKeyHelp =
    "^PgUp^-Back  ^PgDn^-Forward  ^\x18\x19^-scroll up/down  ^ESC^-Return  ^*^-print";

// A row shows at most this many bytes of a line: every byte takes a column
// or more.
constexpr std::size_t kShownBytes = kColumns;

// What a row shows of the line at index: its start.
std::string shownLine(const Reader& reader, long index) {
  return documentLine(reader, index, kShownBytes);
}

void drawDoubleLine(Reader& reader, int row) {
  Console& con = reader.console;
  con.moveCursor(row, 1);
  con.setColour(2 - reader.layout.colourDisplay, 0);
  con.printText(std::string(kColumns, static_cast<char>(kFrameChar)));
}

}  // namespace

std::string documentLine(const Reader& reader, long index, std::size_t limit) {
  return reader.viewer.docLines.line(index, limit);
}

void drawViewerFrame(Reader& reader, std::string_view name) {
  Screen& screen = reader.console.screen();
  scrollWindow(screen, 1, 1, 1, kColumns, 0, 0, reader.layout.barBackground);
  scrollWindow(screen, kViewerWindowTop, 1, kViewerWindowBottom, kColumns, 0, 0, 0);
  drawDoubleLine(reader, kViewerWindowTop - 1);
  drawDoubleLine(reader, kViewerWindowBottom + 1);
  clearBarRow(reader, 24);
  drawViewerKeyHelp(reader);
  reader.console.moveCursor(1, 1);
  printHighlighted(reader, "Reading text file ^" + std::string(name) + "^");
}

void drawViewerKeyHelp(Reader& reader) {
  clearBarRow(reader, 25);
  printHighlighted(reader, kKeyHelp);
}

void showDocLine(Screen& screen, int row, std::string_view line, std::uint8_t colour) {
  int column = 1;
  for (char c : line) {
    if (c == '\t') {
      column = ((column - 1) / kTabStop + 1) * kTabStop + 1;
    } else {
      screen.putCell(row, column, Cell{static_cast<std::uint8_t>(c), colour});
      ++column;
    }
    if (column > kColumns) return;
  }
}

void redrawDocWindow(Reader& reader) {
  Console& con = reader.console;
  const int n = reader.viewer.docLineCount;
  if (reader.viewer.docTop > n - kViewerPageStep) reader.viewer.docTop = n - kViewerPageStep;
  if (reader.viewer.docTop < 0) reader.viewer.docTop = 0;
  scrollWindow(con.screen(), kViewerWindowTop, 1, kViewerWindowBottom, kColumns, 0, 0, 0);
  con.setColour(reader.viewer.docTextColour, 0);
  const std::uint8_t colour = con.screen().currentColour();
  for (int row = kViewerWindowTop; row <= kViewerWindowBottom; ++row) {
    long index = static_cast<long>(reader.viewer.docTop) + (row - kViewerWindowTop);
    if (index < n) showDocLine(con.screen(), row, shownLine(reader, index), colour);
  }
  reader.viewer.docBottom = reader.viewer.docTop + (kViewerWindowBottom - kViewerWindowTop);
}

void scrollDocBack(Reader& reader) {
  Screen& screen = reader.console.screen();
  scrollWindow(screen, kViewerWindowTop, 1, kViewerWindowBottom, kColumns, 2, 1, 0);
  showDocLine(screen, kViewerWindowTop, shownLine(reader, reader.viewer.docTop - 1L),
              screen.currentColour());
  --reader.viewer.docTop;
  --reader.viewer.docBottom;
}

void scrollDocForward(Reader& reader) {
  Screen& screen = reader.console.screen();
  scrollWindow(screen, kViewerWindowTop, 1, kViewerWindowBottom, kColumns, 1, 1, 0);
  long next = reader.viewer.docBottom + 1L;
  if (next < reader.viewer.docLineCount) {
    showDocLine(screen, kViewerWindowBottom, shownLine(reader, next), screen.currentColour());
  }
  ++reader.viewer.docTop;
  ++reader.viewer.docBottom;
}

}  // namespace larder
