#pragma once
// The text viewer's screen: the frame around the document, its key help,
// and the window of rows 3-22 that shows docLines from docTop. Every
// operation here costs the same whatever the document's length: a row reads
// only the start of its line.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "console/console.h"
#include "state/reader_state.h"

namespace larder {

inline constexpr int kViewerWindowTop = 3;
inline constexpr int kViewerWindowBottom = 22;
inline constexpr int kViewerWindowRows = kViewerWindowBottom - kViewerWindowTop + 1;
inline constexpr Rect kViewerWindow = fullRows(kViewerWindowTop, kViewerWindowBottom);
// The document's lines: green on black.
inline constexpr int kDocTextColour = 2;
// A page move: two lines of the old window stay in view.
inline constexpr int kViewerPageStep = 18;
// A row shows at most this many bytes of a line: every byte takes a column
// or more.
inline constexpr std::size_t kShownLineBytes = 80;

// Line index of the document in the viewer (from 0), as it is shown and
// printed: without the control characters at its end; at most limit bytes
// of it; empty outside the document.
std::string documentLine(const Viewer& viewer, long index, std::size_t limit = std::string::npos);
// The number of lines of the document in the viewer (at most the largest int).
int docLineCount(const Viewer& viewer);
// The number of lines of the document in the viewer, or limit when it has at
// least that many: the document is counted only as far as the view has gone,
// so that opening and moving through it never wait for its end.
int docLinesUpTo(const Viewer& viewer, long limit);
// The index of the line on the window's last row.
int docBottom(const Viewer& viewer);

// Draws rows 1-2 and 23-25: the title with the name bright, the double
// lines, a blank message line and the key help.
void drawViewerFrame(Console& con, std::string_view name, int colourDisplay);
// Row 25 blanked and the viewer's key help centred on it.
void drawViewerKeyHelp(Console& con);

// Shows one document line at column 1 of the row in the colour given. A tab
// moves to the next multiple of 8 columns; any other code shows as its
// glyph; the line is cut at column 80. Cells are written directly, so the
// text never acts on the screen.
void showDocLine(Screen& screen, int row, std::string_view line, std::uint8_t colour);

// Brings docTop into range (at most N - 18, at least 0; the document counted
// only as far as the window's last row), draws the whole
// window in kDocTextColour on 0.
void redrawDocWindow(Console& con, Viewer& viewer);
// Moves the window back one line: rows 3-22 scroll down and line docTop - 1
// appears on row 3 in the current colour.
void scrollDocBack(Console& con, Viewer& viewer);
// Moves the window on one line: rows 3-22 scroll up and the line after the
// last one shown, when there is one, appears on row 22 in the current colour.
void scrollDocForward(Console& con, Viewer& viewer);

}  // namespace larder
