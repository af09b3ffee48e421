#include "dialogs/text_viewer.h"

#include <cstdint>
#include <span>
#include <string>

#include "base/error.h"
#include "console/keys.h"
#include "dialogs/document_printing.h"
#include "dialogs/viewer_window.h"
#include "drawing/key_help.h"
#include "drawing/message_line.h"
#include "state/screen_layout.h"

namespace larder {

namespace {

// The lines a turn of the mouse wheel scrolls the window by.
constexpr int kWheelLines = 3;

// Opens the document and reads its first block before anything is drawn, so
// that a document that cannot be read leaves the page on the screen as it
// was, with the failure reported on the message line. Returns false then.
// The lines themselves are read from the file, which stays open, as they are
// shown or printed, and counted only as far as the view goes.
bool readDocument(Console& con, Viewer& viewer, const PageDescription& page,
                  std::string_view name) {
  // A view that ended by an error may have left its file open.
  con.closeFile(kDocumentFile);
  try {
    viewer.docLines = openDocument(con, name);
  } catch (const BasicError& error) {
    con.closeFile(kDocumentFile);
    viewer.docLines = TextDocument();
    showAlert(con, errorText(error.number), page.pageMessage);
    return false;
  }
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
void actOnKey(Console& con, Viewer& viewer) {
  const Key key = viewer.pressedKey;
  // Whether the document goes on below line `past`: counted only that far.
  auto linesBelow = [&viewer](int past) { return docLinesUpTo(viewer, past + 1L) > past; };
  if (isScan(key, scan::kF1) || isScan(key, scan::kPgUp) || isKey(key, '1')) {
    if (viewer.docTop > 0) {
      viewer.docTop -= kViewerPageStep;
      redrawDocWindow(con, viewer);
    }
  } else if (isScan(key, scan::kF2) || isScan(key, scan::kPgDn) || isKey(key, '2')) {
    viewer.docTop += kViewerPageStep;
    redrawDocWindow(con, viewer);
  } else if (isKey(key, ' ')) {
    if (linesBelow(viewer.docTop + kViewerPageStep)) {
      viewer.docTop += kViewerPageStep;
      redrawDocWindow(con, viewer);
    }
  } else if (isScan(key, scan::kUp)) {
    if (viewer.docTop > 0) scrollDocBack(con, viewer);
  } else if (isScan(key, scan::kDown)) {
    if (linesBelow(docBottom(viewer))) scrollDocForward(con, viewer);
  } else if (isScan(key, scan::kF6) || isKey(key, '*')) {
    printDocument(con, viewer);
  } else if (isScan(key, scan::kHome)) {
    viewer.docTop = 0;
    redrawDocWindow(con, viewer);
  } else if (isScan(key, scan::kEnd)) {
    // The bottom line's index less a page step: one line on from the top.
    viewer.docTop = docBottom(viewer) - kViewerPageStep;
    redrawDocWindow(con, viewer);
  }
}

}  // namespace

TextDocument openDocument(Console& con, std::string_view name) {
  con.closeFile(kDocumentFile);
  con.openRecords(kDocumentFile, name);
  try {
    return TextDocument(
        [&con](std::int64_t offset, std::span<std::uint8_t> into) {
          return con.readBytes(kDocumentFile, offset, into);
        },
        con.fileLength(kDocumentFile));
  } catch (const BasicError&) {
    con.closeFile(kDocumentFile);
    throw;
  }
}

void viewTextFile(Console& con, Viewer& viewer, const ScreenLayout& layout,
                  const PageDescription& page, std::string_view name) {
  if (!readDocument(con, viewer, page, name)) return;
  drawViewerFrame(con, name, layout.colourDisplay);
  viewer.pressedKey.clear();
  viewer.docTop = 0;
  redrawDocWindow(con, viewer);

  while (!endsViewer(viewer.pressedKey)) {
    Key input = waitKeyOrClick(con);
    std::optional<MouseEvent> mouse = mouseEvent(input);
    if (!mouse) {
      viewer.pressedKey = input;
      actOnKey(con, viewer);
      continue;
    }
    // The wheel scrolls the window as that many presses of Up or Down.
    if (mouse->action == MouseAction::kClick) continue;
    viewer.pressedKey =
        extendedKey(mouse->action == MouseAction::kWheelUp ? scan::kUp : scan::kDown);
    for (int line = 0; line < kWheelLines; ++line) actOnKey(con, viewer);
  }

  blankRect(con.screen(), fullRows(1, 1), kBarBackground);
  viewer.docLines = TextDocument();
  con.closeFile(kDocumentFile);
  clearBarRow(con, kKeyHelpRow);
}

}  // namespace larder
