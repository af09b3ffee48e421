/*
 * Turns a book source into the bytes of its files. The page layout asks for each page's lines
 * through a callback: while no record starts are known it gets lines with zero links, and once
 * they are known it gets the links resolved from labels. Labels that name no page are collected
 * from the pages, the contents field and the title page and thrown together near the end, while
 * other problems stop the layout at once. The dump uses the same header and trailer functions to
 * test whether its fields give back the stored bytes.
 */
#include "layout.h"

#include <map>
#include <stdexcept>

#include "bookfile/book_writer.h"
#include "bookfile/record_starts.h"

namespace larder::booktool {

namespace {

std::string joinStream(const std::vector<std::string>& lines, const std::string& after) {
  return bookwriter::pageStream(lines) + after;
}

// Fills the last record with zeros: 300 bytes grow to 3 * 128 = 384.
void padToRecords(std::string& s) {
  s.resize(static_cast<std::size_t>(bookwriter::recordsFor(s.size())) * kRecordLength, '\0');
}

}  // namespace

std::string headerLine(const PageSource& page) {
  // The raw line wins over the fields, which may be set beside it.
  if (page.rawHeader) return *page.rawHeader;
  return bookwriter::headerLine(page.header);
}

std::string trailerLine(char kind, int serial, const ResolvedLinks& links, bool choiceTable,
                        const std::vector<std::string>& keys) {
  bookwriter::TrailerNumbers numbers;
  numbers.kind = kind;
  numbers.serial = serial;
  numbers.previousPage = links.previous;
  numbers.nextPage = links.next;
  numbers.menuPage = links.menu;
  numbers.withChoices = choiceTable;
  // The keys are joined without a separator.
  for (const auto& key : keys) numbers.choiceKeys += key;
  numbers.choicePages = links.choices;
  try {
    return bookwriter::trailerLine(numbers);
  } catch (const std::invalid_argument& e) {
    throw LayoutError(0, e.what());
  }
}

// Puts header, body and trailer in their stored order. The serial passed in is used when the page
// states none, and a page type that holds a choice table gets one even if the source does not ask
// for it.
std::vector<std::string> pageLines(const PageSource& page, const ResolvedLinks& links, int serial) {
  std::vector<std::string> lines;
  lines.push_back(headerLine(page));
  for (const auto& body : page.body) lines.push_back(std::string(1, body.kind) + body.text);
  if (page.rawTrailer) {
    lines.push_back(*page.rawTrailer);
  } else {
    std::vector<std::string> keys;
    for (const auto& choice : page.choices) keys.push_back(choice.key);
    try {
      lines.push_back(trailerLine(page.trailerKind, page.serial.value_or(serial), links,
                                  page.choiceTable || holdsChoiceTable(page.header.type), keys));
    } catch (const LayoutError& e) {
      throw LayoutError(page.sourceLine, "page " + page.label + ": " + e.what());
    }
  }
  return lines;
}

BuiltBook layOutBook(const BookSource& book) {
  BuiltBook built;

  std::map<std::string, int> numberOf;
  std::vector<LayoutProblem> unknownLabels;
  // The line of the field itself if the source gave it, otherwise that of its page.
  auto fieldLine = [](const PageSource& page, const char* word) {
    auto it = page.fieldLines.find(word);
    return it == page.fieldLines.end() ? page.sourceLine : it->second;
  };
  // Gives the record number a link stands for. A plain number is passed on without a lookup. An
  // unknown label is recorded and counts as 0, so that the layout goes on and finds the others
  // too.
  auto resolve = [&](const PageLink& link, const PageSource& page, const char* what, int line) {
    switch (link.kind) {
      case PageLink::Kind::kNone:
        return 0;
      case PageLink::Kind::kNumber:
        return link.number;
      case PageLink::Kind::kLabel:
        break;
    }
    auto it = numberOf.find(link.label);
    if (it == numberOf.end()) {
      std::string problem = (page.label.empty() ? "" : "page " + page.label + ": ") + what +
                            ": no page is labelled \"" + link.label + "\"";
      // The layout asks for a page's lines more than once: each label is told once.
      bool told = false;
      for (const auto& p : unknownLabels) told = told || (p.line == line && p.what == problem);
      if (!told) unknownLabels.push_back({line, problem});
      return 0;
    }
    return it->second;
  };
  auto linksOf = [&](const PageSource& page) {
    ResolvedLinks links;
    links.previous = resolve(page.previous, page, "previous", fieldLine(page, "previous"));
    links.next = resolve(page.next, page, "next", fieldLine(page, "next"));
    links.menu = resolve(page.menu, page, "menu", fieldLine(page, "menu"));
    for (const auto& choice : page.choices)
      links.choices.push_back(resolve(choice.page, page, "choice",
                                      choice.sourceLine ? choice.sourceLine : page.sourceLine));
    return links;
  };

  bookwriter::LaidOutPages pages;
  try {
    pages = bookwriter::layOutPages(
        book.pages.size(),
        [&](std::size_t i, const std::vector<long>& starts) {
          const PageSource& page = book.pages[i];
          // Without starts no label can be resolved. Zeros do for measuring, because each number
          // has a fixed width: a link of 0 and one of 312 both take five bytes. There must be as
          // many zeros as choices, or the line would have another length.
          if (starts.empty()) {
            ResolvedLinks zeros;
            zeros.choices.assign(page.choices.size(), 0);
            return pageLines(page, zeros, 0);
          }
          // Filled once and for all pages, since links point forward as well as back.
          if (numberOf.empty())
            for (std::size_t p = 0; p < book.pages.size(); ++p)
              numberOf[book.pages[p].label] = static_cast<int>(starts[p]);
          // Serials count from 1; dumpBook leaves out the stored ones that agree with this.
          return pageLines(page, linksOf(page), static_cast<int>(i) + 1);
        },
        [&](std::size_t i) { return book.pages[i].after; });
  } catch (const bookwriter::PageLayoutError& e) {
    throw LayoutError(book.pages[e.page].sourceLine,
                      "page " + book.pages[e.page].label + ": " + e.what());
  }
  built.pageStarts = pages.starts;

  std::string issue;
  if (book.rawIssue) {
    issue = *book.rawIssue;
  } else {
    PageSource bookAsPage;
    // Its label stays empty: the book's contents field is no page's.
    try {
      issue = bookwriter::issueRecord(
          {book.title, book.issueNumber,
           resolve(book.contents, bookAsPage, "contents", book.contentsLine)});
    } catch (const std::invalid_argument& e) {
      throw LayoutError(book.bookLine, std::string("the issue record: ") + e.what());
    }
  }
  built.issue = issue + pages.records;

  if (book.logo) {
    // Resolved after the pages, so the title page may link to them by label.
    auto lines = pageLines(*book.logo, linksOf(*book.logo), 0);
    built.logo = joinStream(lines, book.logo->after);
    padToRecords(built.logo);
  }

  // Waits until here because the contents field and the title page can add problems of their own.
  // Their links were laid out as 0, so the bytes must not be returned.
  if (!unknownLabels.empty()) throw LayoutError(unknownLabels);

  for (const auto& doc : book.documents) {
    std::string bytes;
    for (std::size_t i = 0; i < doc.lines.size(); ++i) {
      bytes += doc.lines[i];
      // The last line gets its CR LF just when finalNewline says so.
      if (i + 1 < doc.lines.size() || doc.finalNewline) bytes += "\r\n";
    }
    built.documents.emplace_back(doc.name, std::move(bytes));
  }
  return built;
}

}  // namespace larder::booktool
