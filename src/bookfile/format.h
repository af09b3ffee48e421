#pragma once
// The facts of the book format, each stated once. Everything that reads or
// writes a book (the reader, the search, the book tool, the tests) takes
// them from here.
//
// A book file is a run of 128-byte records counted from 1. Record 1 of ISSUE
// is the issue record; every page is a run of records holding one stream of
// lines, each ended by a zero byte: a header line ("H" and eight fields each
// ended by code 28), body lines ("T" or "C" and the text of one screen row),
// and a trailer line (any other kind byte, or an empty line) with the links.
// A page's number is the record number of its first record, so the first
// page of ISSUE is 2; the title file LOGO.2 holds one page from record 1.

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace larder {

inline constexpr int kRecordLength = 128;
using Record = std::array<std::uint8_t, kRecordLength>;

// Record numbers are 16-bit: nothing past this record can be addressed.
inline constexpr int kLastAddressableRecord = 32767;

inline constexpr std::string_view kBookFileName = "ISSUE";
inline constexpr std::string_view kTitleFileName = "LOGO.2";
inline constexpr int kIssueRecord = 1;
inline constexpr int kFirstPage = 2;
inline constexpr int kTitlePage = 1;

// --- Lines
inline constexpr char kLineEnd = '\0';
inline constexpr char kHeaderKind = 'H';
inline constexpr char kTextLineKind = 'T';
inline constexpr char kCentredLineKind = 'C';
inline constexpr bool isBodyKind(char kind) {
  return kind == kTextLineKind || kind == kCentredLineKind;
}

// --- The header: "H", then these eight fields, each ended by the separator.
// Bytes after the eighth separator are never read.
inline constexpr char kFieldSeparator = 28;
inline constexpr int kHeaderFields = 8;
enum HeaderField : int {
  kPageNameField = 0,
  kField2 = 1,
  kField3 = 2,
  kPageTypeField = 3,
  kField5 = 4,
  kField6 = 5,  // never read by the reader: layout filler may go here
  kPageMessageField = 6,
  kPageTargetField = 7,
};
// The page types the reader knows.
inline constexpr std::string_view kTextPageType = "T";
inline constexpr std::string_view kMenuPageType = "S";
inline constexpr std::string_view kRecipePageType = "I";
// How the reader takes a page type: by where it first occurs in "TSI". So an
// empty type is a text page, "TS" a text page and "SI" a menu page.
enum class PageKind { kBad, kText, kMenu, kRecipe };
constexpr PageKind pageKindOf(std::string_view pageType) {
  switch (std::string_view("TSI").find(pageType)) {
    case 0:
      return PageKind::kText;
    case 1:
      return PageKind::kMenu;
    case 2:
      return PageKind::kRecipe;
    default:
      return PageKind::kBad;
  }
}
// A page holds a choice table only when its type is exactly "S": an "SI"
// page is taken as a menu page, yet its trailer is not read for choices,
// and its keys choose from the last table read.
constexpr bool holdsChoiceTable(std::string_view pageType) {
  return pageType == kMenuPageType;
}
// The index page: the Enter target that opens the search, and the name that
// keeps a page out of the search's hits.
inline constexpr std::string_view kIndexName = "INDEX";
// What Enter on a recipe page opens, by the page's target: a document when
// the target holds ".DOC" (in capitals), the search for "INDEX" or "index",
// and nothing for any other target (the page is drawn again).
inline constexpr std::string_view kDocumentMark = ".DOC";
enum class TargetKind { kNothing, kDocument, kSearch };
constexpr TargetKind targetKindOf(std::string_view target) {
  if (target.find(kDocumentMark) != std::string_view::npos) return TargetKind::kDocument;
  if (target == kIndexName || target == "index") return TargetKind::kSearch;
  return TargetKind::kNothing;
}

// The documents a book names: the targets of its recipe pages that name one.
constexpr bool namesDocument(std::string_view pageType, std::string_view target) {
  return pageKindOf(pageType) == PageKind::kRecipe && targetKindOf(target) == TargetKind::kDocument;
}

// --- Body text: one screen row. 0xFF c sets colour byte c; 0x7F n ch draws
// n copies of ch; 0x1F ends what is drawn; every other byte is a character.
inline constexpr std::uint8_t kColourCode = 0xFF;
inline constexpr std::uint8_t kRunCode = 0x7F;
inline constexpr std::uint8_t kTextEnd = 0x1F;
// Each body line starts in this colour (light grey on black).
inline constexpr std::uint8_t kBodyStartColour = 0x07;

// --- The trailer: numbers in fixed places, counted from 1 after the kind
// byte, each read as a number (blanks read as nothing).
struct NumberField {
  int position;  // counted from 1
  int width;
};
inline constexpr NumberField kTrailerSerial{1, 4};  // given no meaning by the reader
inline constexpr NumberField kTrailerPrevious{5, 5};
inline constexpr NumberField kTrailerNext{10, 5};
inline constexpr NumberField kTrailerMenu{15, 5};
// A link of 0 or less means none; the contents page stands in for it.
constexpr int linkOrContents(int link, int contentsPage) {
  return link > 0 ? link : contentsPage;
}
// Menu pages: the number of choices, then that many key bytes, then a page
// number for each key.
inline constexpr NumberField kChoiceCount{20, 4};
inline constexpr int kChoiceKeysPosition = 24;
inline constexpr int kChoicePageWidth = 5;
// The length of a menu page's trailer text (after its kind byte) that holds
// count choices and nothing more.
inline constexpr std::size_t choiceTrailerLength(std::size_t count) {
  return static_cast<std::size_t>(kChoiceKeysPosition - 1) + (1 + kChoicePageWidth) * count;
}
// Menu pages hold at most this many choices; a larger count is refused.
inline constexpr int kChoiceTableSize = 255;

// --- The issue record
inline constexpr NumberField kIssueTitle{1, 16};   // text, not used by the reader
inline constexpr NumberField kIssueNumber{17, 5};  // given no meaning by the reader
inline constexpr NumberField kIssueContents{22, 5};

}  // namespace larder
