/*
 * Writes a book as source text in the form the parser reads: the book block, the title page, the
 * pages in order, then the documents. Where a header, trailer or issue is held as raw bytes, those
 * are written in place of its separate fields. Stored text goes through the markup functions, and
 * several fields are left out when they hold their usual value.
 */
#include "source_writer.h"

#include "markup.h"
#include "source_parser.h"

namespace larder::booktool {

namespace {

// The reverse of parseLink: the number 12 becomes "#12", and a label stands as it is.
std::string linkText(const PageLink& link) {
  switch (link.kind) {
    case PageLink::Kind::kNone:
      return "none";
    case PageLink::Kind::kNumber:
      return "#" + std::to_string(link.number);
    case PageLink::Kind::kLabel:
      break;
  }
  return link.label;
}

void writePage(std::string& out, const PageSource& page, bool isLogo, int ordinal) {
  // An empty value is left out unless "always" is set. The name needs that, because without its
  // line the parser would put the label in capitals there.
  auto field = [&](const char* word, const std::string& bytes, bool always = false) {
    if (always || !bytes.empty()) out += std::string(word) + " " + decodePlainText(bytes) + "\n";
  };
  out += isLogo ? "\nlogo\n" : "\npage " + page.label + "\n";
  if (page.rawHeader) {
    field("header-raw", *page.rawHeader, true);
  } else {
    field("name", page.header.name, true);
    field("type", page.header.type, true);
    if (page.header.field2 != "-") field("field2", page.header.field2, true);
    if (page.header.field3 != "-") field("field3", page.header.field3, true);
    field("field5", page.header.field5);
    field("field6", page.header.field6);
    field("message", page.header.message);
    field("target", page.header.target);
    field("tail", page.header.afterFields);
  }
  if (page.rawTrailer) {
    field("trailer-raw", *page.rawTrailer, true);
  } else {
    out += "previous " + linkText(page.previous) + "\n";
    out += "next " + linkText(page.next) + "\n";
    out += "menu " + linkText(page.menu) + "\n";
    for (const auto& choice : page.choices)
      out += "choice " + decodePlainText(choice.key) + " " + linkText(choice.page) + "\n";
    // Needed only where the page type does not call for a choice table itself; otherwise an empty
    // table would be lost from the text.
    if (page.choiceTable && page.choices.empty() && !holdsChoiceTable(page.header.type))
      out += "choices none\n";
    // The third page with serial 3 gets no line, with serial 7 it gets "serial 7". The title page
    // counts as 0.
    if (page.serial && *page.serial != ordinal)
      out += "serial " + std::to_string(*page.serial) + "\n";
    if (page.trailerKind != 'E') field("trailer-kind", std::string(1, page.trailerKind), true);
  }
  if (!page.after.empty()) out += "after " + formatHexBytes(page.after) + "\n";
  for (const auto& line : page.body) {
    // The bar keeps the text from being read as a field or a comment, whatever it begins with.
    out += line.kind == 'C' ? "C|" : "|";
    out += decodeLineText(line.text) + "\n";
  }
}

}  // namespace

std::string writeBookSource(const BookSource& book, const std::string& comment) {
  // The comment names a folder: no control character may reach the text.
  std::string out = comment.empty() ? "" : "# " + escapeControls(comment) + "\n\n";
  out += "book\n";
  // The parser asks for no contents field when "issue-raw" is there, so this line can stand alone.
  if (book.rawIssue) {
    out += "issue-raw " + formatHexBytes(*book.rawIssue) + "\n";
  } else {
    out += "title " + decodePlainText(book.title) + "\n";
    out += "number " + std::to_string(book.issueNumber) + "\n";
    out += "contents " + linkText(book.contents) + "\n";
  }
  if (book.logo) writePage(out, *book.logo, true, 0);
  for (std::size_t i = 0; i < book.pages.size(); ++i)
    writePage(out, book.pages[i], false, static_cast<int>(i) + 1);
  for (const auto& doc : book.documents) {
    out += "\ndocument " + writeFileName(doc.name) + "\n";
    // An empty line still gets its bar, as the parser passes over lines with nothing on them.
    for (const auto& line : doc.lines) out += "|" + decodePlainText(line) + "\n";
    if (!doc.finalNewline) out += "no-final-newline\n";
  }
  return out;
}

}  // namespace larder::booktool
