#include "layout.h"

#include <map>
#include <stdexcept>

#include "bookwriter/book_writer.h"
#include "bookwriter/record_starts.h"

namespace larder::booktool {

namespace {

constexpr std::size_t kRecord = bookwriter::kRecordBytes;
constexpr int kMaxRecord = 32767;

std::string joinStream(const std::vector<std::string>& lines, const std::string& after) {
  return bookwriter::pageStream(lines) + after;
}

void padToRecords(std::string& s) {
  s.resize(static_cast<std::size_t>(bookwriter::recordsFor(s.size())) * kRecord, '\0');
}

}  // namespace

std::string headerLine(const PageSource& page) {
  if (page.rawHeader) return *page.rawHeader;
  return bookwriter::headerLine(page.header);
}

std::string trailerLine(char kind, int serial, const ResolvedLinks& links, bool choiceTable,
                        const std::vector<std::string>& keys) {
  bookwriter::TrailerNumbers numbers;
  numbers.kind = kind;
  numbers.number = serial;
  numbers.previousPage = links.previous;
  numbers.nextPage = links.next;
  numbers.menuPage = links.menu;
  numbers.withChoices = choiceTable;
  for (const auto& key : keys) numbers.choiceKeys += key;
  numbers.choicePages = links.choices;
  try {
    return bookwriter::trailerLine(numbers);
  } catch (const std::invalid_argument& e) {
    throw LayoutError(e.what());
  }
}

std::vector<std::string> pageLines(const PageSource& page, const ResolvedLinks& links, int serial) {
  std::vector<std::string> lines;
  lines.push_back(headerLine(page));
  for (const auto& body : page.body) lines.push_back(std::string(1, body.kind) + body.text);
  if (page.rawTrailer) {
    lines.push_back(*page.rawTrailer);
  } else {
    std::vector<std::string> keys;
    for (const auto& choice : page.choices) keys.push_back(choice.key);
    lines.push_back(trailerLine(page.trailerKind, page.serial.value_or(serial), links,
                                page.choiceTable || page.header.type == "S", keys));
  }
  return lines;
}

BuiltBook layOutBook(const BookSource& book) {
  BuiltBook built;

  // Record counts do not depend on the numbers in the trailers (every number
  // has a fixed width), so a first pass with all links at 0 places the pages.
  std::map<std::string, int> numberOf;
  std::vector<std::vector<std::string>> laidOut;
  int record = 2;
  for (std::size_t i = 0; i < book.pages.size(); ++i) {
    const PageSource& page = book.pages[i];
    ResolvedLinks zeros;
    zeros.choices.assign(page.choices.size(), 0);
    auto lines = pageLines(page, zeros, 0);
    try {
      bookwriter::keepHOffRecordStarts(lines, page.after);
    } catch (const std::invalid_argument& e) {
      throw LayoutError("page " + page.label + ": " + e.what());
    }
    std::string stream = joinStream(lines, page.after);
    padToRecords(stream);
    numberOf[page.label] = record;
    record += static_cast<int>(stream.size() / kRecord);
    if (record - 1 > kMaxRecord)
      throw LayoutError("page " + page.label + ": the book grows past record 32767");
    laidOut.push_back(std::move(lines));
  }

  auto resolve = [&](const PageLink& link, const PageSource& page, const char* what) {
    switch (link.kind) {
      case PageLink::Kind::kNone:
        return 0;
      case PageLink::Kind::kNumber:
        return link.number;
      case PageLink::Kind::kLabel:
        break;
    }
    auto it = numberOf.find(link.label);
    if (it == numberOf.end())
      throw LayoutError("page " + page.label + ": " + what + ": no page is labelled \"" +
                        link.label + "\"");
    return it->second;
  };
  auto linksOf = [&](const PageSource& page) {
    ResolvedLinks links;
    links.previous = resolve(page.previous, page, "previous");
    links.next = resolve(page.next, page, "next");
    links.menu = resolve(page.menu, page, "menu");
    for (const auto& choice : page.choices)
      links.choices.push_back(resolve(choice.page, page, "choice"));
    return links;
  };

  std::string issue;
  if (book.rawIssue) {
    issue = *book.rawIssue;
  } else {
    PageSource bookAsPage;
    bookAsPage.label = "(book)";
    try {
      issue = bookwriter::issueRecord(
          {book.title, book.issueNumber, resolve(book.contents, bookAsPage, "contents")});
    } catch (const std::invalid_argument& e) {
      throw LayoutError(std::string("the issue record: ") + e.what());
    }
  }

  for (std::size_t i = 0; i < book.pages.size(); ++i) {
    const PageSource& page = book.pages[i];
    // The second pass fills in the numbers; lines keep the first pass's filler.
    auto lines = pageLines(page, linksOf(page), static_cast<int>(i) + 1);
    const auto& placed = laidOut[i];
    for (std::size_t l = 0; l + 1 < lines.size() && l < placed.size(); ++l) lines[l] = placed[l];
    std::string stream = joinStream(lines, page.after);
    padToRecords(stream);
    issue += stream;
  }
  built.issue = std::move(issue);

  if (book.logo) {
    auto lines = pageLines(*book.logo, linksOf(*book.logo), 0);
    built.logo = joinStream(lines, book.logo->after);
    padToRecords(built.logo);
  }

  for (const auto& doc : book.documents) {
    std::string bytes;
    for (std::size_t i = 0; i < doc.lines.size(); ++i) {
      bytes += doc.lines[i];
      if (i + 1 < doc.lines.size() || doc.finalNewline) bytes += "\r\n";
    }
    built.documents.emplace_back(doc.name, std::move(bytes));
  }
  return built;
}

}  // namespace larder::booktool
