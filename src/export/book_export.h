#pragma once
// A book exported for reading elsewhere: as a static web site that opens
// from file:// with no server and no network, or as one UTF-8 text.
//
// The site holds index.html (the opening screen), one file for every page
// named from the page's name (pageFileName), one doc-NAME.html for every
// document a recipe page names, pages.html (every page as a plain link),
// the shared larder.css and larder.js, and book-text.js, the book's bytes
// for the search, which a page loads only when it searches. Every screen is
// drawn by the reader's own drawing. The manifest, kSiteManifestName, names
// the files the export wrote; the next export into the folder removes those
// it no longer writes and leaves every other file alone.
// A document that is a link to a file outside the book's folder is left
// out with a problem, as dump leaves it out of a source.

#include <filesystem>
#include <string>
#include <vector>

#include "base/files.h"

namespace larder {

inline constexpr const char* kSiteManifestName = ".larder-export-files";
// The most letters and digits a page's file name takes from the page's name.
inline constexpr std::size_t kPageFileNameLength = 60;

struct ExportResult {
  // What could not be exported, one line each (file and what is wrong);
  // the rest of the book is exported all the same.
  std::vector<std::string> problems;
  int pages = 0;
  int documents = 0;
};

// Writes the site into the folder `out` (made when missing). Every file
// written lies directly inside it, and each is written to a temporary file
// that then takes its name, so no link at a name is written through. A file
// there that no export wrote (by the manifest), or a link or folder where a
// file of the site goes, is left alone and reported as a problem. Throws
// BasicError when ISSUE cannot be read, std::filesystem::filesystem_error
// when `out` cannot be made, FileWriteError when a file cannot be written.
ExportResult exportSite(const std::filesystem::path& book, const std::filesystem::path& out);
// The same for the book of the files (a folder's, or a book's in an image or
// archive).
ExportResult exportSite(FileSystem& book, const std::filesystem::path& out);

// Writes the book as text: the title page, then each page in the order of
// its first record, headed by its name, with its rows as the screen shows
// them and its message; then each document once, under its name.
ExportResult exportText(const std::filesystem::path& book, const std::filesystem::path& outFile);
ExportResult exportText(FileSystem& book, const std::filesystem::path& outFile);

// The name a document's page gets in the site: only letters, digits, "-"
// and "_" (every other byte becomes "_"), so no name climbs out of the
// folder or names another; e.g. "doc-MEASURES_DOC.html".
std::string documentFileName(std::string_view documentName);
// The file a page with this name (code page 437 bytes) gets in the site,
// as makeinfo names a node's file: its letters and digits, small, each run
// of other bytes one "-" between them, at most kPageFileNameLength of them;
// "page" for a name without any; names the site's other files take get
// "page-" before them. E.g. "leek-and-potato-soup.html". The export makes a
// second page of the same name "NAME-2.html", and so on, in record order.
std::string pageFileName(std::string_view pageName);

// Writes an exported file whole through a temporary file that then takes
// its name (base's replaceFile), so no link at the name is written through
// and an old file stays whole when the new one cannot be written; throws
// FileWriteError.
void writeExportFile(const std::filesystem::path& path, std::string_view text);

}  // namespace larder
