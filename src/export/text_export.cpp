// The book as one UTF-8 text, for grep, e-readers and pasting.

#include <map>
#include <set>

#include "base/cp437.h"
#include "base/dos_names.h"
#include "base/error.h"
#include "base/posix_files.h"
#include "export/book_export.h"
#include "export/book_screens.h"
#include "export/screen_html.h"

namespace larder {

namespace fs = std::filesystem;

namespace {

// The rows from..to as shown, without the blank rows at the end.
std::string shownRows(const Screen& screen, int from, int to) {
  std::vector<std::string> lines;
  for (int row = from; row <= to; ++row) lines.push_back(rowText(screen, row));
  while (!lines.empty() && lines.back().empty()) lines.pop_back();
  std::string out;
  for (const auto& line : lines) out += line + "\n";
  return out;
}

std::string heading(const std::string& name) {
  return "== " + name + " ==\n";
}

// A document line as text: its characters as the PC shows them, tabs kept.
std::string documentLine(std::string_view line) {
  std::string out;
  for (char c : line)
    out += c == '\t' ? std::string("\t") : cp437ToUtf8(static_cast<std::uint8_t>(c));
  return out;
}

}  // namespace

ExportResult exportText(const fs::path& book, const fs::path& outFile) {
  PosixFileSystem files(book);
  return exportText(files, outFile);
}

ExportResult exportText(FileSystem& book, const fs::path& outFile) {
  ExportResult result;
  BookScreens screens(book);
  std::string text;

  if (screens.hasTitlePage()) {
    try {
      screens.drawTitlePage();
      text += heading("LOGO.2") + "\n" + shownRows(screens.screen(), 1, 23) + "\n";
    } catch (const BasicError& e) {
      result.problems.push_back("LOGO.2: cannot be drawn: " + std::string(errorText(e.number)));
    }
  }

  std::vector<std::string> documents;
  std::set<std::string> documentKeys;
  for (int record : screens.pageStarts()) {
    DrawnPage drawn;
    try {
      drawn = screens.drawPage(record);
    } catch (const BasicError& e) {
      result.problems.push_back("ISSUE: page " + std::to_string(record) +
                                " cannot be drawn: " + std::string(errorText(e.number)));
      continue;
    }
    ++result.pages;
    text += heading(cp437TextToUtf8(drawn.name)) + "\n" + shownRows(screens.screen(), 1, 23);
    std::string message = rowText(screens.screen(), 24);
    message.erase(0, message.find_first_not_of(' '));
    if (!message.empty()) text += "\n" + message + "\n";
    text += "\n";

    const std::string& target = drawn.page.pageTarget;
    if (namesDocument(drawn.page.pageType, target)) {
      if (documentKeys.insert(dosNameKey(target)).second) documents.push_back(target);
    }
  }

  for (const std::string& name : documents) {
    std::vector<std::string> lines;
    try {
      lines = screens.documentLines(name);
    } catch (const BasicError& e) {
      result.problems.push_back(cp437TextToUtf8(name) + ": cannot be read: " + errorText(e.number));
      continue;
    }
    ++result.documents;
    text += heading(cp437TextToUtf8(name)) + "\n";
    for (const auto& line : lines) text += documentLine(line) + "\n";
    text += "\n";
  }

  writeExportFile(outFile, text);
  return result;
}

}  // namespace larder
