#include "layout.h"

#include <map>

namespace larder::booktool {

namespace {

constexpr char kSeparator = '\x1C';
constexpr char kFiller = '\x1F';
constexpr std::size_t kRecord = 128;
constexpr int kMaxRecord = 32767;

std::string rightAligned(long value, std::size_t width) {
  std::string digits = std::to_string(value);
  if (digits.size() > width) throw LayoutError("the number " + digits + " does not fit its field");
  return std::string(width - digits.size(), ' ') + digits;
}

std::string joinStream(const std::vector<std::string>& lines, const std::string& after) {
  std::string s;
  for (const auto& line : lines) {
    s += line;
    s += '\0';
  }
  return s + after;
}

void padToRecords(std::string& s) {
  std::size_t records = (s.size() + kRecord - 1) / kRecord;
  s.resize(std::max<std::size_t>(records, 1) * kRecord, '\0');
}

// The offset just past the n-th separator of a line, or npos.
std::size_t afterSeparator(const std::string& line, int n) {
  std::size_t pos = 0;
  for (int i = 0; i < n; ++i) {
    pos = line.find(kSeparator, pos);
    if (pos == std::string::npos) return pos;
    ++pos;
  }
  return pos;
}

// Moves every "H" off the record starts after the page's first; returns the
// filler bytes added.
int keepHOffRecordStarts(std::vector<std::string>& lines, const std::string& after,
                         const std::string& label) {
  int added = 0;
  for (int round = 0; round < 4096; ++round) {
    std::string stream = joinStream(lines, after);
    std::size_t bad = std::string::npos;
    for (std::size_t o = kRecord; o < stream.size(); o += kRecord) {
      if (stream[o] == 'H') {
        bad = o;
        break;
      }
    }
    if (bad == std::string::npos) return added;

    std::size_t start = 0, line = 0;
    while (line < lines.size() && start + lines[line].size() < bad) {
      start += lines[line].size() + 1;
      ++line;
    }
    auto fail = [&](const std::string& why) {
      throw LayoutError("page " + label + ": record " + std::to_string(bad / kRecord + 1) +
                        " of the page would begin with \"H\", and " + why);
    };
    if (line >= lines.size()) fail("it lies after the trailer, where nothing can move it");
    if (line == 0) {
      std::size_t field6 = afterSeparator(lines[0], 5);
      if (field6 == std::string::npos || bad - start < field6)
        fail("it lies in the first fields of the header, before anything can move it");
      lines[0].insert(field6, 1, kFiller);
    } else {
      std::size_t k = line;
      bool placed = false;
      while (k-- > 0) {
        std::string& prev = lines[k];
        bool canTake = k == 0
                           ? afterSeparator(prev, 8) != std::string::npos
                           : (prev[0] == 'T' || prev[0] == 'C') && !endsInsideCode(prev.substr(1));
        if (canTake) {
          prev += kFiller;
          placed = true;
          break;
        }
      }
      if (!placed) fail("no earlier line of the page can take filler");
    }
    ++added;
  }
  throw LayoutError("page " + label + ": no layout keeps \"H\" off its record starts");
}

}  // namespace

bool endsInsideCode(const std::string& text) {
  std::size_t i = 0;
  while (i < text.size()) {
    auto b = static_cast<unsigned char>(text[i]);
    if (b == 0xFF) {
      i += 2;
    } else if (b == 0x7F) {
      i += 3;
    } else {
      i += 1;
    }
  }
  return i > text.size();
}

std::string headerLine(const PageSource& page) {
  if (page.rawHeader) return *page.rawHeader;
  std::string line = "H";
  for (const std::string* field : {&page.name, &page.field2, &page.field3, &page.type, &page.field5,
                                   &page.field6, &page.message, &page.target}) {
    line += *field;
    line += kSeparator;
  }
  return line + page.tail;
}

std::string trailerLine(char kind, int serial, const ResolvedLinks& links, bool choiceTable,
                        const std::vector<std::string>& keys) {
  std::string line(1, kind);
  line += rightAligned(serial, 4);
  line += rightAligned(links.previous, 5);
  line += rightAligned(links.next, 5);
  line += rightAligned(links.menu, 5);
  if (choiceTable) {
    line += rightAligned(static_cast<long>(keys.size()), 4);
    for (const auto& key : keys) line += key;
    for (int page : links.choices) line += rightAligned(page, 5);
  }
  return line;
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
                                page.choiceTable || page.type == "S", keys));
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
    built.fillerBytes += keepHOffRecordStarts(lines, page.after, page.label);
    std::string stream = joinStream(lines, page.after);
    padToRecords(stream);
    numberOf[page.label] = record;
    built.pageNumbers.push_back(record);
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
    issue = book.title + std::string(16 - book.title.size(), ' ');
    issue += rightAligned(book.issueNumber, 5);
    issue += rightAligned(resolve(book.contents, bookAsPage, "contents"), 5);
    issue.resize(kRecord, ' ');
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
