#pragma once
// The reader's shared state: plain data that every operation reads and
// writes, grouped by concern. Operations are free functions taking the
// reader, or only the group they need (showPage(reader), readChoices(page,
// ...)). Whole numbers hold 16-bit values; a page number is the record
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
  int currentPage = kFirstPage;
  int contentsPage = 0;
};

// The screen's layout and colours, fixed at start-up.
struct ScreenLayout {
  int barBackground = 4;
  int barForeground = 7;
  int textForeground = 7;
  int colourDisplay = 1;  // 1 colour, 0 monochrome
  int pageAreaLeft = 1;
  int pageAreaTop = 1;
  int pageAreaBottom = 23;
  int textCursorRow = 1;
  int textCursorColumn = 1;
};

// The book's files as the line reader reads them.
struct BookFiles {
  int lineSourceFile = kBookFile;  // the book, or the title file
  LineReader lineReader;
};

// The page description, left by showPage.
struct PageDescription {
  std::string pageType;
  std::string pageMessage;
  std::string pageTarget;
  int previousPage = 0;
  int nextPage = 0;
  int menuPage = 0;
  std::string choiceKeys;
  std::array<int, kChoiceTableSize> choicePages{};
  int pageBackground = 0;
};

// What the command key last read did.
enum class KeyOutcome : int {
  kNoCommand = 0,
  kPageChanged = 1,
  kNothingToDraw = -1,
};

struct CommandKey {
  std::string keyText;
  int keyKind = 0;
  int keyCode = 0;
  KeyOutcome keyOutcome = KeyOutcome::kNoCommand;
  int pageBefore = 0;
};

// The remembered search.
struct SearchState {
  bool searchHasHit = false;
  bool hitJustFound = false;
  int hitPage = 0;
  std::string searchTypes;
  int scanStart = kFirstPage;
  int scanRecord = 0;
  bool scanCancelled = false;
  std::vector<SearchTerm> searchTerms;
};

// The text viewer and document printing. The document's lines are read
// from its file as they are shown or printed.
struct Viewer {
  TextDocument docLines;
  int docLineCount = 0;
  int docTop = 0;
  int docBottom = 0;
  int docTextColour = 2;
  std::string pressedKey;
  int printerLineCount = 0;
};

struct Reader {
  explicit Reader(Console& c) : console(c) {}

  Console& console;
  Navigation nav;
  ScreenLayout layout;
  BookFiles files;
  PageDescription page;
  CommandKey key;
  SearchState search;
  Viewer viewer;
};

}  // namespace larder
