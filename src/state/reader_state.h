#pragma once
// The reader's shared state: plain data grouped by concern. Operations are
// free functions; below the reader's own layer each takes only the console
// and the groups it uses (showPage(console, files, view, page),
// readChoices(page, ...)), and only the reader's layer takes the whole
// Reader. Whole numbers hold 16-bit values; a page number is the record
// number of the page's first record, so the first page is 2 and 0 means none.

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "base/text_document.h"
#include "bookfile/format.h"
#include "bookfile/page_reader.h"
#include "console/console.h"
#include "search/term_table.h"
#include "state/screen_layout.h"

namespace larder {

// The console's file numbers, one for each file the reader opens. The
// bookmark is read before the book is opened and written after it is
// closed, so it shares the book's number.
inline constexpr int kBookFile = 1;
inline constexpr int kTitleFile = 2;
inline constexpr int kDocumentFile = 3;
inline constexpr int kBookmarkFile = 1;
// The one file the reader writes: the page to resume from.
inline constexpr std::string_view kBookmarkFileName = "BOOKMARK";

struct Navigation {
  int currentPage = kFirstPage;  // the page shown, or the one to show next
  int contentsPage = 0;          // from the issue record; stands in for a missing link
};

// What start-up learns of the display.
struct ScreenLayout {
  int colourDisplay = 1;  // 1 colour, 0 monochrome: how body text colours are drawn
};

// The book's files as the line reader reads them.
struct BookFiles {
  int lineSourceFile = kBookFile;  // the file the page being read comes from
  LineReader lineReader;           // where that reading stands
};

// The page description, left by showPage.
struct PageDescription {
  std::string pageType;     // the header's type: how keys act on the page
  std::string pageMessage;  // shown on row 24, and again after an alert
  std::string pageTarget;   // what Enter opens on a recipe page
  int previousPage = 0;     // PgUp's link; 0 or less means the contents page
  int nextPage = 0;         // PgDn's and Space's link, likewise
  int menuPage = 0;         // Esc's link, likewise; also whether the key help offers Esc
  std::string choiceKeys;   // a menu page's choice keys, kept until the next "S" page
  std::array<int, kChoiceTableSize> choicePages{};  // the page for each choice key
  int pageBackground = 0;                           // the page's colour under a question's answer
};

// The remembered search.
struct SearchState {
  bool searchHasHit = false;            // a search has found a page: "+" finds the next
  bool hitJustFound = false;            // the page shown was just found: its message says so
  int hitPage = 0;                      // the page the last scan stopped at
  std::string searchTypes;              // the page types a hit may have
  int scanStart = kFirstPage;           // where a scan begins when scanRecord is 0
  int scanRecord = 0;                   // where the next scan goes on; 0 after a new dialog
  bool scanCancelled = false;           // Escape ended the last scan
  std::vector<SearchTerm> searchTerms;  // the terms a hit holds
};

// The text viewer and document printing. The document's lines are read
// from its file as they are shown or printed.
struct Viewer {
  TextDocument docLines;     // the document in the viewer, empty when none is
  int docTop = 0;            // the line on the window's first row, from 0
  std::string pressedKey;    // the key the viewer or its printout read last
  int printerLineCount = 0;  // lines on the printer's unfinished sheet
};

struct Reader {
  explicit Reader(Console& c) : console(c) {}

  Console& console;
  Navigation nav;
  ScreenLayout layout;
  BookFiles files;
  PageDescription page;
  SearchState search;
  Viewer viewer;
};

}  // namespace larder
