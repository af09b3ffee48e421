#pragma once
// A book exported for reading elsewhere: as a static web site that opens
// from file:// with no server and no network, or as one UTF-8 text.
//
// The site holds index.html (the opening screen), one page-NNNNN.html for
// every page (NNNNN its first record), one doc-NAME.html for every document
// a recipe page names, the shared larder.css and larder.js, and
// book-text.js, the book's bytes for the search, which a page loads only
// when it searches. Every screen is drawn by the reader's own drawing.

#include <filesystem>
#include <string>
#include <vector>

namespace larder {

struct ExportResult {
  // What could not be exported, one line each (file and what is wrong);
  // the rest of the book is exported all the same.
  std::vector<std::string> problems;
  int pages = 0;
  int documents = 0;
};

// Writes the site into the folder `out` (made when missing). Every file
// written lies directly inside it. Throws BasicError when ISSUE cannot be
// read, std::filesystem::filesystem_error when `out` cannot be written.
ExportResult exportSite(const std::filesystem::path& book, const std::filesystem::path& out);

// Writes the book as text: the title page, then each page in the order of
// its first record, headed by its name, with its rows as the screen shows
// them and its message; then each document once, under its name.
ExportResult exportText(const std::filesystem::path& book, const std::filesystem::path& outFile);

// The name a document's page gets in the site: only letters, digits, "-"
// and "_" (every other byte becomes "_"), so no name climbs out of the
// folder or names another; e.g. "doc-MEASURES_DOC.html".
std::string documentFileName(std::string_view documentName);
// "page-00012.html" for the page at record 12.
std::string pageFileName(int record);

// Writes an exported file whole, replacing any old one; throws
// std::filesystem::filesystem_error when it cannot be written.
void writeExportFile(const std::filesystem::path& path, std::string_view text);

}  // namespace larder
