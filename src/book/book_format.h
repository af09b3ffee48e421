#pragma once
// The book format: a file of 128-byte records. Record 1 of ISSUE is the
// issue record; every page is a run of records holding one stream of lines,
// each ended by a zero byte: a header line ("H" and eight fields ended by
// code 28), body lines ("T" or "C" and the text of one screen row), and a
// trailer line (any other kind byte, or an empty line) with the links.

#include <string>
#include <string_view>

#include "reader/reader_state.h"

namespace larder {

struct IssueRecord {
  std::string title;     // bytes 1-16, not used by the reader
  int contentsPage = 0;  // bytes 22-26
};

struct PageHeader {
  std::string pageName;
  std::string field2;
  std::string field3;
  std::string pageType;
  std::string field5;
  std::string field6;
  std::string pageMessage;
  std::string pageTarget;
};

struct BodyLine {
  char kind = 'T';   // 'T' or 'C'
  std::string text;  // the row's bytes with their colour and run codes
};

struct PageTrailer {
  int previousPage = 0;
  int nextPage = 0;
  int menuPage = 0;
};

struct ChoiceTable {
  std::string choiceKeys;
  std::vector<int> choicePages;
};

IssueRecord readIssueRecord(const Record& record);

// Splits a header line (with its kind byte); fewer than eight separators is
// error 5.
PageHeader splitHeader(std::string_view line, char fieldSeparator = 28);
// Reads the links of a trailer line given without its kind byte.
PageTrailer readTrailer(std::string_view trailerText);
// Reads the choice table of an "S" page's trailer (without its kind byte)
// into choiceKeys and choicePages; entries after the count keep their values.
// A count below 0 or above the table's size is refused with an error.
void readChoices(Reader& reader, std::string_view trailerText);

// Reads record firstRecord of file into the line reader.
void beginPage(Reader& reader, int file, long firstRecord);
// The next line without its line end, reading on into the following records
// of lineSourceFile.
std::string readLine(Reader& reader);

}  // namespace larder
