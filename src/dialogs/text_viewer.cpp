#include "dialogs/text_viewer.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <span>
#include <string>

#include "base/error.h"
#include "console/keys.h"
#include "dialogs/document_printing.h"
#include "dialogs/viewer_window.h"
#include "drawing/message_line.h"
#include "drawing/screen_cells.h"

namespace larder {

namespace {

// Finds the document's lines before anything is drawn, so that a document
// that cannot be read leaves the page on the screen as it was, with the
// failure reported on the message line. Returns false then. The lines
// themselves are read from the file, which stays open, as they are shown
// or printed.
bool readDocument(Reader& reader, std::string_view name) {
  Console& con = reader.console;
  // A view that ended by an error may have left its file open.
  con.closeFile(kDocumentFile);
  try {
    con.openRecords(kDocumentFile, name);
    reader.viewer.docLines = TextDocument(
        [&con](std::int64_t offset, std::span<std::uint8_t> into) {
          return con.readBytes(kDocumentFile, offset, into);
        },
        con.fileLength(kDocumentFile));
  } catch (const BasicError& error) {
    con.closeFile(kDocumentFile);
    reader.viewer.docLines = TextDocument();
    showAlert(reader, errorText(error.number));
    return false;
  }
  reader.viewer.docLineCount = static_cast<int>(
      std::min<long>(reader.viewer.docLines.lineCount(), std::numeric_limits<int>::max()));
  return true;
}

bool isKey(const Key& key, char ordinary) {
  return key.size() == 1 && key[0] == ordinary;
}
bool isScan(const Key& key, int scanCode) {
  return isExtended(key) && keyCode(key) == scanCode;
}

bool endsViewer(const Key& key) {
  return isKey(key, ascii::kEsc) || isScan(key, scan::kF8);
}

// Acts on pressedKey; keys with no action, or whose condition does not hold,
// are ignored.
void actOnKey(Reader& reader) {
  const Key key = reader.viewer.pressedKey;
  const int n = reader.viewer.docLineCount;
  if (isScan(key, scan::kF1) || isScan(key, scan::kPgUp) || isKey(key, '1')) {
    if (reader.viewer.docTop > 0) {
      reader.viewer.docTop -= kViewerPageStep;
      redrawDocWindow(reader);
    }
  } else if (isScan(key, scan::kF2) || isScan(key, scan::kPgDn) || isKey(key, '2')) {
    reader.viewer.docTop += kViewerPageStep;
    redrawDocWindow(reader);
  } else if (isKey(key, ' ')) {
    if (reader.viewer.docTop < n - kViewerPageStep) {
      reader.viewer.docTop += kViewerPageStep;
      redrawDocWindow(reader);
    }
  } else if (isScan(key, scan::kUp)) {
    if (reader.viewer.docTop > 0) scrollDocBack(reader);
  } else if (isScan(key, scan::kDown)) {
    if (reader.viewer.docBottom < n) scrollDocForward(reader);
  } else if (isScan(key, scan::kF6) || isKey(key, '*')) {
    printDocument(reader);
  } else if (isScan(key, scan::kHome)) {
    reader.viewer.docTop = 0;
    redrawDocWindow(reader);
  } else if (isScan(key, scan::kEnd)) {
    // The bottom line's index less a page step: one line on from the top.
    reader.viewer.docTop = reader.viewer.docBottom - kViewerPageStep;
    redrawDocWindow(reader);
  }
}

}  // namespace

std::vector<std::string> readDocumentLines(Console& con, std::string_view name) {
  std::vector<std::string> lines;
  con.closeFile(kDocumentFile);
  try {
    con.openRecords(kDocumentFile, name);
    TextDocument document(
        [&con](std::int64_t offset, std::span<std::uint8_t> into) {
          return con.readBytes(kDocumentFile, offset, into);
        },
        con.fileLength(kDocumentFile));
    for (long i = 0; i < document.lineCount(); ++i) lines.push_back(document.line(i));
    con.closeFile(kDocumentFile);
  } catch (const BasicError&) {
    con.closeFile(kDocumentFile);
    throw;
  }
  return lines;
}

void viewTextFile(Reader& reader, std::string_view name) {
  if (!readDocument(reader, name)) return;
  drawViewerFrame(reader, name);
  reader.viewer.pressedKey.clear();
  reader.viewer.docTop = 0;
  redrawDocWindow(reader);

  while (!endsViewer(reader.viewer.pressedKey)) {
    reader.viewer.pressedKey = reader.console.waitKey();
    actOnKey(reader);
  }

  scrollWindow(reader.console.screen(), 1, 1, 1, 80, 0, 0, reader.layout.barBackground);
  reader.viewer.docLines = TextDocument();
  reader.viewer.docLineCount = 0;
  reader.console.closeFile(kDocumentFile);
  clearBarRow(reader, 25);
}

}  // namespace larder
