#pragma once
// The text viewer's screen: the frame around the document, its key help,
// and the window of rows 3-22 that shows docLines from docTop. Every
// operation here costs the same whatever the document's length: a row reads
// only the start of its line.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "state/reader_state.h"

namespace larder {

inline constexpr int kViewerWindowTop = 3;
inline constexpr int kViewerWindowBottom = 22;
// A page move: two lines of the old window stay in view.
inline constexpr int kViewerPageStep = 18;

// Line index of the document in the viewer (from 0), as it is shown and
// printed: without the control characters at its end; at most limit bytes
// of it; empty outside the document.
std::string documentLine(const Reader& reader, long index, std::size_t limit = std::string::npos);

// Draws rows 1-2 and 23-25: the title with the name bright, the double
// lines, a blank message line and the key help.
void drawViewerFrame(Reader& reader, std::string_view name);
// Row 25 blanked and the viewer's key help centred on it.
void drawViewerKeyHelp(Reader& reader);

// Shows one document line at column 1 of the row in the colour given. A tab
// moves to the next multiple of 8 columns; any other code shows as its
// glyph; the line is cut at column 80. Cells are written directly, so the
// text never acts on the screen.
void showDocLine(Screen& screen, int row, std::string_view line, std::uint8_t colour);

// Brings docTop into range (at most N - 18, at least 0), draws the whole
// window in docTextColour on 0, and sets docBottom = docTop + 19.
void redrawDocWindow(Reader& reader);
// Moves the window back one line: rows 3-22 scroll down and line docTop - 1
// appears on row 3 in the current colour.
void scrollDocBack(Reader& reader);
// Moves the window on one line: rows 3-22 scroll up and line docBottom + 1,
// when there is one, appears on row 22 in the current colour.
void scrollDocForward(Reader& reader);

}  // namespace larder
