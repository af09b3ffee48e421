// The book as one UTF-8 text, for grep, e-readers and pasting.

#include <map>
#include <set>

#include "base/cp437.h"
#include "base/dos_names.h"
#include "base/error.h"
#include "base/posix_files.h"
#include "base/replacing_file.h"
#include "base/text_document.h"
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

// Bytes of a document line as text: its characters as the PC shows them,
// tabs kept.
// Appended to `out`, which the caller reuses.
void appendDocumentText(std::string& out, std::string_view line) {
  for (char c : line) {
    if (c == '\t') {
      out += '\t';
    } else {
      out += cp437ToUtf8(static_cast<std::uint8_t>(c));
    }
  }
}

}  // namespace

ExportResult exportText(const fs::path& book, const fs::path& outFile) {
  PosixFileSystem files(book);
  return exportText(files, outFile);
}

ExportResult exportText(FileSystem& book, const fs::path& outFile) {
  ExportResult result;
  BookScreens screens(book);
  // Written as it is made, so that the text of a book with documents of any
  // length takes little memory; the file takes its name at the end.
  ReplacingFile out(outFile);

  if (screens.hasTitlePage()) {
    try {
      screens.drawTitlePage();
      out.write(heading("LOGO.2") + "\n" + shownRows(screens.screen(), 1, 23) + "\n");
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
    std::string text =
        heading(cp437TextToUtf8(drawn.name)) + "\n" + shownRows(screens.screen(), 1, 23);
    std::string message = rowText(screens.screen(), 24);
    message.erase(0, message.find_first_not_of(' '));
    if (!message.empty()) text += "\n" + message + "\n";
    text += "\n";
    out.write(text);

    const std::string& target = drawn.page.pageTarget;
    if (namesDocument(drawn.page.pageType, target)) {
      if (documentKeys.insert(dosNameKey(target)).second) documents.push_back(target);
    }
  }

  for (const std::string& name : documents) {
    if (screens.documentLeadsOutside(name)) {
      result.problems.push_back(cp437TextToUtf8(name) +
                                ": is a link to a file outside the book's folder; it is left out");
      continue;
    }
    TextDocument document;
    try {
      document = screens.openDocument(name);
    } catch (const BasicError& e) {
      result.problems.push_back(cp437TextToUtf8(name) + ": cannot be read: " + errorText(e.number));
      continue;
    }
    ++result.documents;
    out.write(heading(cp437TextToUtf8(name)) + "\n");
    // Each line in pieces: its characters as the PC shows them, tabs kept.
    // Written out whenever 64 KiB have gathered.
    std::string text;
    auto flushFull = [&] {
      if (text.size() < 64 * 1024) return;
      out.write(text);
      text.clear();
    };
    for (long i = 0; i < document.lineCount(); ++i) {
      document.linePieces(i, [&](std::string_view piece) {
        appendDocumentText(text, piece);
        flushFull();
      });
      text += '\n';
      flushFull();
    }
    text += '\n';
    out.write(text);
  }

  out.commit();
  return result;
}

}  // namespace larder
