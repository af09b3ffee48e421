// larder-book search DIR [--recipes] TEXT

#include <cstdio>
#include <iostream>
#include <stdexcept>

#include "base/cp437.h"
#include "base/error.h"
#include "book_reader.h"
#include "bookfile/page_reader.h"
#include "commands.h"
#include "search/scan_core.h"
#include "search/term_table.h"

namespace larder::booktool {

namespace {

// The reader's search field: 40 characters, plain ASCII, letters made capitals.
constexpr std::size_t kFieldLength = 40;

std::string asTyped(const std::string& text) {
  if (text.size() > kFieldLength)
    throw UsageError("search: the reader's search field holds 40 characters, not " +
                     std::to_string(text.size()));
  std::string typed;
  for (char c : text) {
    if (c < 32 || c > 126)
      throw UsageError("search: the reader's search field takes only plain ASCII characters");
    typed += (c >= 'a' && c <= 'z') ? static_cast<char>(c - 32) : c;
  }
  return typed;
}

}  // namespace

int runSearch(const Args& args) {
  if (wantsHelp(args, "search")) return 0;
  Args rest = positional(args, 2, "search", {"--recipes"});
  bool recipesOnly = false;
  for (const auto& arg : args) recipesOnly = recipesOnly || arg == "--recipes";
  std::vector<SearchTerm> terms;
  try {
    terms = buildTermTable(asTyped(rest[1]));
  } catch (const std::length_error&) {
    throw UsageError("search: the text splits into more than 20 terms");
  }

  BookFolder folder(rest[0]);
  std::string issueFile = (folder.dir / kBookFileName).string();
  try {
    std::unique_ptr<InputFile> file = folder.files.openInput(kBookFileName);
    std::vector<int> hits = findHitPages(*file, terms, recipesOnly ? "I" : "IT");

    FileRecords records(*file);
    for (int page : hits) {
      LineReader lines;
      beginPage(lines, records, page);
      std::string name = "(header cannot be split)";
      try {
        name = cp437TextToUtf8(splitHeader(readLine(lines, records)).pageName);
      } catch (const BasicError&) {
      }
      std::printf("%5d  %s\n", page, name.c_str());
    }
  } catch (const BasicError& e) {
    std::cerr << issueFile << ": cannot be read: " << errorText(e.number) << "\n";
    return 1;
  }
  return 0;
}

}  // namespace larder::booktool
