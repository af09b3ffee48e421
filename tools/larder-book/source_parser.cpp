/*
 * Reads a book source in one pass, line by line, and builds the book as it goes. A line that opens
 * a block decides how the lines after it are read, until the next such line; fields and text go to
 * the block opened last. Faults in single lines are gathered and thrown together, and only a
 * source without them is checked as a whole. The helpers at the end check document names and
 * convert raw bytes to and from hex.
 */
#include "source_parser.h"

#include <charconv>
#include <cstdio>
#include <set>
#include <utility>

#include "base/dos_names.h"
#include "base/error.h"
#include "markup.h"

namespace larder::booktool {

namespace {

// The text is a view into the caller's source, which must outlive it.
struct Line {
  int number;
  std::string_view text;
};

std::vector<Line> splitLines(std::string_view text) {
  std::vector<Line> lines;
  int number = 0;
  std::size_t pos = 0;
  while (pos < text.size()) {
    std::size_t end = text.find('\n', pos);
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(pos, end - pos);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    lines.push_back({++number, line});
    pos = end + 1;
  }
  return lines;
}

// The whole text must be one number within the limits, both included. "12x", "+5", an empty text
// and a number too large for an int are all refused.
int parseInt(std::string_view text, int low, int high, std::string_view what) {
  int value = 0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (ec != std::errc() || end != text.data() + text.size() || value < low || value > high)
    throw MarkupError(std::string(what) + " must be a whole number from " + std::to_string(low) +
                      " to " + std::to_string(high));
  return value;
}

// "#12" gives the number 12, "soups" a label. Whether a page of that label exists is not checked
// here, so a link may name a page further down.
PageLink parseLink(std::string_view text) {
  PageLink link;
  if (text == "none") return link;
  if (!text.empty() && text[0] == '#') {
    link.kind = PageLink::Kind::kNumber;
    link.number = parseInt(text.substr(1), -9999, 99999, "a page number");
    return link;
  }
  if (text.empty() || text.find(' ') != std::string_view::npos)
    throw MarkupError("a page is named by one label, \"none\" or \"#number\"");
  link.kind = PageLink::Kind::kLabel;
  link.label = std::string(text);
  return link;
}

// Changes only a to z; the bytes of other UTF-8 characters pass as they are.
std::string upper(std::string_view s) {
  std::string out(s);
  for (char& c : out)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 32);
  return out;
}

class Parser {
 public:
  Parser(std::string_view text, std::string fileName)
      : lines_(splitLines(text)), file_(std::move(fileName)) {}

  BookSource run() {
    // Every line's error is told, in line order, so that one run shows all
    // that needs mending; a line in error is passed over.
    std::string errors;
    for (const Line& line : lines_) {
      lineNumber_ = line.number;
      try {
        handle(line.text);
      } catch (const MarkupError& e) {
        if (!errors.empty()) errors += "\n";
        errors += file_ + ":" + std::to_string(line.number) + ": error: " + e.what();
      }
    }
    // Thrown before the checks of the whole book, because a line in error can cause them to fail
    // too: a faulty "contents" line leaves contentsLine at 0 and would be reported a second time
    // as missing.
    if (!errors.empty()) throw SourceError(errors);
    if (!seenBook_)
      throw SourceError(file_ +
                        ": error: the source has no \"book\" block; begin it with a line "
                        "\"book\", then \"title NAME\" and \"contents LABEL\"");
    // A book given by its raw issue bytes needs no contents field.
    if (!book_.rawIssue && book_.contentsLine == 0)
      throw SourceError(file_ + ":" + std::to_string(book_.bookLine) +
                        ": error: the book block has no contents field; add \"contents "
                        "LABEL\" for the page that Home and every link of none lead to");
    if (book_.pages.empty())
      throw SourceError(file_ + ": error: the source holds no page; add one with \"page LABEL\"");
    // The book is moved out, so a Parser can run only once.
    return std::move(book_);
  }

 private:
  // kSkipped: a block whose first line was in error; its lines are passed
  // over, as they belong to nothing that was read.
  enum class Block { kNone, kBook, kPage, kLogo, kDocument, kSkipped };

  // The order of the tests matters: comments and text lines first, then the words that open a
  // block, which work inside any block and so end the one before. What is left is a field of the
  // open block.
  void handle(std::string_view text) {
    if (text.empty() || text[0] == '#') return;
    // Tested before the split into words, as the text after the bar may hold anything, even "page
    // x". The bar after "C" keeps body lines apart from words that begin with that letter.
    if (text[0] == '|' || text.starts_with("C|")) return bodyLine(text);
    std::size_t space = text.find(' ');
    std::string_view word = text.substr(0, space);
    // Only the first blank divides; further blanks belong to the value. A word standing alone has
    // an empty value.
    std::string_view value = space == std::string_view::npos ? "" : text.substr(space + 1);
    if (word == "book") return begin(Block::kBook, value);
    if (word == "page") return begin(Block::kPage, value);
    if (word == "logo") return begin(Block::kLogo, value);
    if (word == "document") return begin(Block::kDocument, value);
    switch (block_) {
      case Block::kBook:
        return bookField(word, value);
      case Block::kPage:
      case Block::kLogo:
        return pageField(word, value);
      case Block::kDocument:
        if (word == "no-final-newline" && value.empty()) {
          book_.documents.back().finalNewline = false;
          return;
        }
        throw MarkupError("a document holds lines that begin with \"|\"");
      case Block::kSkipped:
        return;
      case Block::kNone:
        break;
    }
    throw MarkupError("\"" + std::string(word) +
                      "\" stands outside a block; begin one with book, logo, page or document");
  }

  void begin(Block block, std::string_view value) {
    // Set first so that a throw from beginBlock leaves the block skipped. After a faulty "page a
    // b" its fields and text lines are then passed over instead of landing in the page before or
    // each raising an error.
    block_ = Block::kSkipped;
    beginBlock(block, value);
    block_ = block;
  }

  void beginBlock(Block block, std::string_view value) {
    if (block == Block::kBook) {
      if (!value.empty()) throw MarkupError("\"book\" takes nothing after it");
      if (seenBook_) throw MarkupError("the source has a second \"book\" block");
      seenBook_ = true;
      book_.bookLine = lineNumber_;
    } else if (block == Block::kDocument) {
      if (value.empty()) throw MarkupError("a document needs its file name");
      std::string name = readFileName(value);
      if (!isPlainDocumentName(name))
        throw MarkupError(
            "a document's name is a file name in the book's folder, without a "
            "drive, a folder or \"..\", ending in \".DOC\"");
      // Compared as DOS names, because two names the reader takes for the same would stand for one
      // file.
      for (const DocumentSource& earlier : book_.documents)
        if (sameDosName(name, earlier.name))
          throw MarkupError("the document " + earlier.name + " is given twice");
      book_.documents.push_back({name, {}, true, lineNumber_, {}});
    } else {
      PageSource page;
      page.sourceLine = lineNumber_;
      if (block == Block::kLogo) {
        if (!value.empty()) throw MarkupError("\"logo\" takes nothing after it");
        if (book_.logo) throw MarkupError("the source has a second title page");
        // The label serves messages only and is not entered in labels_, so a page may also be
        // called "logo".
        page.label = "logo";
        page.header.name = "LOGO";
        book_.logo = std::move(page);
        return;
      }
      // These are the forms parseLink reads as something else or refuses, so no link could ever
      // reach a page labelled that way.
      if (value.empty() || value.find(' ') != std::string_view::npos || value[0] == '#' ||
          value == "none")
        throw MarkupError("a page needs one label, such as \"page soups\"");
      // Labels are compared byte for byte: "Soups" and "soups" are two pages.
      if (!labels_.insert(std::string(value)).second)
        throw MarkupError("the label \"" + std::string(value) + "\" names an earlier page too");
      page.label = std::string(value);
      // The name until a "name" field replaces it: "page soups" starts as "SOUPS".
      page.header.name = upper(value);
      book_.pages.push_back(std::move(page));
    }
  }

  // Valid only while block_ is kPage or kLogo; both callers make sure of that, and begin sets
  // these only once the page exists.
  PageSource& page() { return block_ == Block::kLogo ? *book_.logo : book_.pages.back(); }

  void bodyLine(std::string_view text) {
    char kind = text[0] == 'C' ? 'C' : 'T';
    std::string_view rest = text.substr(kind == 'C' ? 2 : 1);
    // Comes before the other tests, so text under a faulty block line raises no second error.
    if (block_ == Block::kSkipped) return;
    if (block_ == Block::kDocument) {
      if (kind != 'T') throw MarkupError("a document line begins with \"|\"");
      // Encoding comes first, so a fault in the text adds to neither list. Lines and their source
      // numbers must stay in step, as sourceLineOf finds the number by the line's index.
      book_.documents.back().lines.push_back(encodePlainText(rest));
      book_.documents.back().sourceLines.push_back(lineNumber_);
      return;
    }
    if (block_ != Block::kPage && block_ != Block::kLogo)
      throw MarkupError("a line of text stands outside a page");
    page().body.push_back({kind, encodeLineText(rest), lineNumber_});
  }

  void bookField(std::string_view word, std::string_view value) {
    if (word == "title") {
      std::string title = encodePlainText(value);
      // Counted after encoding, so "{#1F}" takes one place of the 16 and not five.
      if (title.size() > 16) throw MarkupError("the title holds at most 16 characters");
      book_.title = title;
    } else if (word == "number") {
      book_.issueNumber = parseInt(value, -9999, 99999, "the issue number");
    } else if (word == "contents") {
      book_.contents = parseLink(value);
      book_.contentsLine = lineNumber_;
    } else if (word == "issue-raw") {
      std::string bytes = parseHexBytes(value);
      // Counted after the runs are spread out: "00*128" alone is enough.
      if (bytes.size() != 128) throw MarkupError("issue-raw holds exactly 128 bytes");
      book_.rawIssue = bytes;
    } else {
      throw MarkupError("\"" + std::string(word) + "\" is not a field of the book");
    }
  }

  // Measured in stored bytes, so a character of several UTF-8 bytes and a "{#82}" each count as
  // one. An empty value is refused.
  static std::string oneByte(std::string_view value, std::string_view what) {
    std::string bytes = encodePlainText(value);
    if (bytes.size() != 1) throw MarkupError(std::string(what) + " is exactly one character");
    return bytes;
  }

  static std::string noLineEnd(std::string s) {
    if (s.find('\0') != std::string::npos) throw MarkupError("a line cannot hold the byte 00");
    return s;
  }

  void pageField(std::string_view word, std::string_view value) {
    PageSource& p = page();
    // Kept by the word as written, for sourceLineOf to look up; a repeated field leaves its last
    // line. Noting it before the value is checked does no harm, since after an error no book is
    // returned.
    p.fieldLines[std::string(word)] = lineNumber_;
    // Stricter than noLineEnd, which lets 1C through for the tail and the raw header and trailer.
    auto noSeparator = [](std::string s) {
      if (s.find('\x1C') != std::string::npos || s.find('\0') != std::string::npos)
        throw MarkupError("a header field cannot hold the bytes 1C or 00");
      return s;
    };
    if (word == "name") {
      p.header.name = noSeparator(encodePlainText(value));
    } else if (word == "type") {
      p.header.type = noSeparator(encodePlainText(value));
    } else if (word == "message") {
      p.header.message = noSeparator(encodePlainText(value));
    } else if (word == "target") {
      p.header.target = noSeparator(encodePlainText(value));
    } else if (word == "field2") {
      p.header.field2 = noSeparator(oneByte(value, "field2"));
    } else if (word == "field3") {
      p.header.field3 = noSeparator(oneByte(value, "field3"));
    } else if (word == "field5") {
      p.header.field5 = noSeparator(encodePlainText(value));
    } else if (word == "field6") {
      p.header.field6 = noSeparator(encodePlainText(value));
    } else if (word == "tail") {
      p.header.afterFields = noLineEnd(encodePlainText(value));
    } else if (word == "header-raw") {
      p.rawHeader = noLineEnd(encodePlainText(value));
    } else if (word == "previous") {
      p.previous = parseLink(value);
    } else if (word == "next") {
      p.next = parseLink(value);
    } else if (word == "menu") {
      p.menu = parseLink(value);
    } else if (word == "choice") {
      // Split at the last blank, so that the key may itself be a blank: in a value of two blanks
      // and "soups", the key is the first blank.
      std::size_t space = value.rfind(' ');
      if (space == std::string_view::npos) throw MarkupError("a choice is a key and a page");
      p.choices.push_back({oneByte(value.substr(0, space), "a choice key"),
                           parseLink(value.substr(space + 1)), lineNumber_});
      p.choiceTable = true;
    } else if (word == "choices" && value == "none") {
      p.choiceTable = true;  // an empty choice table
    } else if (word == "serial") {
      p.serial = parseInt(value, -999, 9999, "the serial number");
    } else if (word == "trailer-kind") {
      std::string kind = oneByte(value, "the trailer kind");
      if (kind == "T" || kind == "C") throw MarkupError("T and C begin body lines, not a trailer");
      p.trailerKind = kind[0];
    } else if (word == "trailer-raw") {
      p.rawTrailer = noLineEnd(encodePlainText(value));
    } else if (word == "after") {
      // Given as hex and not as text, so it may hold the byte 00 that the other page fields
      // refuse.
      p.after = parseHexBytes(value);
    } else {
      throw MarkupError("\"" + std::string(word) + "\" is not a field of a page");
    }
  }

  std::vector<Line> lines_;
  std::string file_;
  // The line being handled; the block and field readers store it beside what they read.
  int lineNumber_ = 0;
  Block block_ = Block::kNone;
  bool seenBook_ = false;
  std::set<std::string> labels_;
  BookSource book_;
};

}  // namespace

bool isPlainDocumentName(std::string_view name) {
  constexpr std::string_view kEnding = ".DOC";
  // The length test must come first, or the subtraction would wrap for a name shorter than the
  // ending.
  if (name.size() < kEnding.size() ||
      !sameDosName(name.substr(name.size() - kEnding.size()), kEnding))
    return false;
  try {
    std::vector<std::string> parts = splitDosName(name);
    // The single part must equal the name byte for byte, so a name that splitting would divide or
    // change is refused.
    return parts.size() == 1 && parts[0] == name;
  } catch (const BasicError&) {
    return false;
  }
}

BookSource parseBookSource(std::string_view text, const std::string& fileName) {
  return Parser(text, fileName).run();
}

// "1F 00*3" gives the four bytes 1F 00 00 00. Extra blanks are skipped and an empty text gives no
// bytes.
std::string parseHexBytes(std::string_view text) {
  std::string out;
  std::size_t pos = 0;
  while (pos < text.size()) {
    if (text[pos] == ' ') {
      ++pos;
      continue;
    }
    std::size_t end = text.find(' ', pos);
    if (end == std::string_view::npos) end = text.size();
    std::string_view token = text.substr(pos, end - pos);
    pos = end;
    int count = 1;
    // A count needs at least one digit, so "00*" drops to the length test below and is refused.
    // The upper limit, 1048576, bounds what a single token can add.
    if (token.size() > 3 && token[2] == '*')
      count = parseInt(token.substr(3), 1, 1 << 20, "a count");
    else if (token.size() != 2)
      throw MarkupError("bytes are written as hex pairs such as 1F or 00*12");
    unsigned value = 0;
    // Both digits must be used up: "1G" stops after the first and fails.
    auto [p, ec] = std::from_chars(token.data(), token.data() + 2, value, 16);
    if (ec != std::errc() || p != token.data() + 2)
      throw MarkupError("\"" + std::string(token) + "\" is not a hex byte");
    out.append(static_cast<std::size_t>(count), static_cast<char>(value));
  }
  return out;
}

// Runs of three or more equal bytes are shortened: 00 00 00 1F becomes "00*3 1F".
std::string formatHexBytes(std::string_view bytes) {
  std::string out;
  for (std::size_t i = 0; i < bytes.size();) {
    std::size_t j = i;
    while (j < bytes.size() && bytes[j] == bytes[i]) ++j;
    // Two digits, the star, up to 20 digits of a 64-bit count and the closing zero make exactly
    // 24.
    char hex[24];
    if (j - i > 2) {
      std::snprintf(hex, sizeof hex, "%02X*%zu", static_cast<unsigned char>(bytes[i]), j - i);
    } else {
      std::snprintf(hex, sizeof hex, "%02X", static_cast<unsigned char>(bytes[i]));
      // A run of two is written as single pairs, so only one byte is used up here and the next
      // turn writes the other.
      j = i + 1;
    }
    if (!out.empty()) out += ' ';
    out += hex;
    i = j;
  }
  return out;
}

}  // namespace larder::booktool
