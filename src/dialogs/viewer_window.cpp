/*
 * Draws the viewer's window from docTop, the index of the line on row 3. Text is fetched from
 * docLines one line at a time, and drawing counts lines only up to a limit. redrawDocWindow
 * corrects docTop and repaints the window; the two scroll functions shift the rows already there
 * and draw one line, relying on the colour a redraw left current.
 */
#include "dialogs/viewer_window.h"

#include <algorithm>
#include <limits>
#include <string>

#include "drawing/highlight.h"
#include "drawing/message_line.h"
#include "state/screen_layout.h"

namespace larder {

namespace {

constexpr int kColumns = 80;
constexpr int kFrameChar = 205;  // ═
constexpr int kTabStop = 8;

// Characters 24 and 25 are the up and down arrows.
constexpr std::string_view kKeyHelp =
    "^PgUp^-Back  ^PgDn^-Forward  ^\x18\x19^-scroll up/down  ^ESC^-Return  ^*^-print";

// What a row shows of the line at index: its start.
std::string shownLine(const Viewer& viewer, long index) {
  return documentLine(viewer, index, kShownLineBytes);
}

void drawDoubleLine(Console& con, int row, int colourDisplay) {
  con.moveCursor(row, 1);
  con.setColour(2 - colourDisplay, 0);
  con.printText(std::string(kColumns, static_cast<char>(kFrameChar)));
}

}  // namespace

std::string documentLine(const Viewer& viewer, long index, std::size_t limit) {
  return viewer.docLines.line(index, limit);
}

int docLineCount(const Viewer& viewer) {
  return docLinesUpTo(viewer, std::numeric_limits<int>::max());
}

int docLinesUpTo(const Viewer& viewer, long limit) {
  // The count is capped before the cast, since a long may hold more than an int can.
  return static_cast<int>(
      std::min<long>(viewer.docLines.linesUpTo(limit), std::numeric_limits<int>::max()));
}

int docBottom(const Viewer& viewer) {
  return viewer.docTop + (kViewerWindowBottom - kViewerWindowTop);
}

void drawViewerFrame(Console& con, std::string_view name, int colourDisplay) {
  Screen& screen = con.screen();
  blankRect(screen, fullRows(1, 1), kBarBackground);
  blankRect(screen, kViewerWindow, 0);
  drawDoubleLine(con, kViewerWindowTop - 1, colourDisplay);
  drawDoubleLine(con, kViewerWindowBottom + 1, colourDisplay);
  clearBarRow(con, kMessageRow);
  drawViewerKeyHelp(con);
  // printHighlighted chooses only the column, so the cursor has to come back to row 1 after the
  // key help.
  con.moveCursor(1, 1);
  printHighlighted(con, "Reading text file ^" + std::string(name) + "^");
}

void drawViewerKeyHelp(Console& con) {
  clearBarRow(con, kKeyHelpRow);
  printHighlighted(con, kKeyHelp);
}

void showDocLine(Screen& screen, int row, std::string_view line, std::uint8_t colour) {
  int column = 1;
  for (char c : line) {
    if (c == '\t') {
      // Columns 1 to 8 lead to 9, and column 9 to 17; from column 73 on the result is 81, which
      // ends the line below.
      column = ((column - 1) / kTabStop + 1) * kTabStop + 1;
    } else {
      screen.putCell(row, column, Cell{static_cast<std::uint8_t>(c), colour});
      ++column;
    }
    if (column > kColumns) return;
  }
}

void redrawDocWindow(Console& con, Viewer& viewer) {
  // The lines as far as the window's last row: exact when the document ends
  // before it, which is when docTop has to come back.
  const int n = docLinesUpTo(viewer, std::max(viewer.docTop, 0) + long{kViewerWindowRows});
  // With docTop 25 and a document of 30 lines, docTop becomes 12 and rows 3-20 show the last 18
  // lines. With 10 lines it becomes -8, which the next step raises to 0.
  if (viewer.docTop > n - kViewerPageStep) viewer.docTop = n - kViewerPageStep;
  if (viewer.docTop < 0) viewer.docTop = 0;
  blankRect(con.screen(), kViewerWindow, 0);
  con.setColour(kDocTextColour, 0);
  const std::uint8_t colour = con.screen().currentColour();
  for (int row = kViewerWindowTop; row <= kViewerWindowBottom; ++row) {
    long index = static_cast<long>(viewer.docTop) + (row - kViewerWindowTop);
    if (index < n) showDocLine(con.screen(), row, shownLine(viewer, index), colour);
  }
}

// docTop must be above 0 on entry, because line docTop - 1 is read before docTop changes.
void scrollDocBack(Console& con, Viewer& viewer) {
  Screen& screen = con.screen();
  scrollRect(screen, kViewerWindow, ScrollDirection::kDown, 1, 0);
  showDocLine(screen, kViewerWindowTop, shownLine(viewer, viewer.docTop - 1L),
              screen.currentColour());
  --viewer.docTop;
}

void scrollDocForward(Console& con, Viewer& viewer) {
  Screen& screen = con.screen();
  scrollRect(screen, kViewerWindow, ScrollDirection::kUp, 1, 0);
  long next = docBottom(viewer) + 1L;
  if (next < docLinesUpTo(viewer, next + 1)) {
    showDocLine(screen, kViewerWindowBottom, shownLine(viewer, next), screen.currentColour());
  }
  // docTop advances even when no line followed and row 22 stayed blank, so it still matches row 3.
  ++viewer.docTop;
}

}  // namespace larder
