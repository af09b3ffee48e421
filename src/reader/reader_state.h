#pragma once
// The reader's shared state: one plain struct that every operation reads and
// writes. Operations are free functions taking it (showPage(reader), ...).
// Whole numbers hold 16-bit values; a page number is the record number of
// the page's first record, so the first page is 2 and 0 means none.

#include <array>
#include <string>
#include <vector>

#include "console/console.h"
#include "search/term_table.h"

namespace larder {

// Menu pages hold at most this many choices; a larger count is refused.
inline constexpr int kChoiceTableSize = 255;

// Where the line reader stands in the page being read.
struct LineReader {
  Record recordText{};   // the record last read
  long nextRecord = 0;   // the record read when recordText is used up
  int readPosition = 0;  // bytes of recordText already consumed
};

struct Reader {
  explicit Reader(Console& c) : console(c) { lineReader.recordText.fill(' '); }

  Console& console;

  // --- navigation
  int currentPage = 2;
  int contentsPage = 0;

  // --- screen layout and colours, fixed at start-up
  int barBackground = 4;
  int barForeground = 7;
  int textForeground = 7;
  int colourDisplay = 1;  // 1 colour, 0 monochrome
  int pageAreaLeft = 1;
  int pageAreaTop = 1;
  int pageAreaBottom = 23;
  int textCursorRow = 1;
  int textCursorColumn = 1;

  // --- book files
  int recordLength = kRecordLength;
  int lineSourceFile = 1;  // 1 the book, 2 the title file
  char fieldSeparator = 28;
  LineReader lineReader;

  // --- the page description, left by showPage
  std::string pageType;
  std::string pageMessage;
  std::string pageTarget;
  int previousPage = 0;
  int nextPage = 0;
  int menuPage = 0;
  std::string choiceKeys;
  std::array<int, kChoiceTableSize> choicePages{};
  int pageBackground = 0;

  // --- the command key last read
  std::string keyText;
  int keyKind = 0;
  int keyCode = 0;
  int keyOutcome = 0;
  int pageBefore = 0;

  // --- the remembered search
  bool searchHasHit = false;
  bool hitJustFound = false;
  int hitPage = 0;
  std::string searchTypes;
  int scanStart = 2;
  int scanRecord = 0;
  bool scanCancelled = false;
  std::vector<SearchTerm> searchTerms;

  // --- the text viewer and document printing
  std::vector<std::string> docLines;
  int docLineCount = 0;
  int docTop = 0;
  int docBottom = 0;
  int docTextColour = 2;
  std::string pressedKey;
  int printerLineCount = 0;
};

}  // namespace larder
