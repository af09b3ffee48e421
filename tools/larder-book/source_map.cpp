/*
 * Traces a problem found in a built book back to a line of its source. The cause is narrowed in
 * steps: first the page, by the record it starts at, then the field, body line, choice or document
 * line within it. Where the exact part left no line, the answer falls back to the raw field that
 * replaced it, then to the line that opened the page. The message builder repeats the page and
 * document lookups to name the place in words.
 */
#include "source_map.h"

#include "base/dos_names.h"
#include "markup.h"

namespace larder::booktool {

namespace {

using Part = ProblemCause::Part;

// Only an exact match with a page's first record counts: with starts 1, 5 and 9, a cause at 5
// gives the second page and one at 6 gives null. The pointer leads into the book and lasts no
// longer than it does.
const PageSource* pageOf(const BookSource& book, const std::vector<long>& pageStarts,
                         const ProblemCause& cause) {
  if (cause.titlePage) return book.logo ? &*book.logo : nullptr;
  for (std::size_t i = 0; i < pageStarts.size() && i < book.pages.size(); ++i)
    if (pageStarts[i] == cause.page) return &book.pages[i];
  return nullptr;
}

// A document of the source by the name a page's target gives it (code page
// 437 bytes, found as the reader finds a DOS name: letters in any case).
const DocumentSource* documentNamed(const BookSource& book, const std::string& target) {
  std::string name = decodePlainText(target);
  for (const auto& doc : book.documents)
    if (sameDosName(doc.name, name)) return &doc;
  return nullptr;
}

}  // namespace

int sourceLineOf(const BookSource& book, const std::vector<long>& pageStarts,
                 const ProblemCause& cause) {
  // Answered before the page lookup, because the contents link belongs to the book block and has
  // no page. A source without a contents line falls back to the "book" line.
  if (cause.part == Part::kContents) return book.contentsLine ? book.contentsLine : book.bookLine;
  if (cause.part == Part::kNone) return 0;
  const PageSource* page = pageOf(book, pageStarts, cause);
  if (!page) return 0;
  auto field = [&](std::initializer_list<const char*> words) {
    for (const char* word : words) {
      auto it = page->fieldLines.find(word);
      if (it != page->fieldLines.end()) return it->second;
    }
    return page->sourceLine;
  };
  switch (cause.part) {
    case Part::kNone:
    case Part::kContents:
    case Part::kPage:
      break;
    case Part::kHeader:
      return field({"header-raw"});
    case Part::kType:
      return field({"type", "header-raw"});
    case Part::kMessage:
      return field({"message", "header-raw"});
    case Part::kTarget:
      return field({"target", "header-raw"});
    case Part::kBodyLine: {
      // Body lines count from 1, so index 3 reads body[2]. A negative index becomes a huge
      // unsigned number and fails the range test.
      auto i = static_cast<std::size_t>(cause.index);
      if (i >= 1 && i <= page->body.size() && page->body[i - 1].sourceLine)
        return page->body[i - 1].sourceLine;
      break;
    }
    case Part::kTrailer:
      return field({"trailer-raw"});
    case Part::kPrevious:
      return field({"previous", "trailer-raw"});
    case Part::kNext:
      return field({"next", "trailer-raw"});
    case Part::kMenu:
      return field({"menu", "trailer-raw"});
    case Part::kChoice: {
      // Choices count from 0, unlike body and document lines.
      auto i = static_cast<std::size_t>(cause.index);
      if (i < page->choices.size() && page->choices[i].sourceLine)
        return page->choices[i].sourceLine;
      return field({"choices", "trailer-raw"});
    }
    case Part::kDocumentLine: {
      const DocumentSource* doc = documentNamed(book, cause.document);
      // With no such document in the source, the field that names it is the nearest place to mend.
      if (!doc) return field({"target", "header-raw"});
      auto i = static_cast<std::size_t>(cause.index);
      if (i >= 1 && i <= doc->sourceLines.size()) return doc->sourceLines[i - 1];
      return doc->sourceLine;
    }
  }
  return page->sourceLine;
}

std::string sourceProblemLine(const std::string& sourceFile, const BookSource& book,
                              const std::vector<long>& pageStarts, const Problem& problem) {
  int line = sourceLineOf(book, pageStarts, problem.cause);
  std::string where;
  if (const PageSource* page = pageOf(book, pageStarts, problem.cause))
    where = problem.cause.titlePage ? "logo: " : "page " + page->label + ": ";
  // A document's name replaces the page label, since the line number then points into the
  // document's block.
  if (problem.cause.part == Part::kDocumentLine) {
    if (const DocumentSource* doc = documentNamed(book, problem.cause.document))
      where = "document " + doc->name + ": ";
  }
  if (problem.cause.part == Part::kNone) where = problem.file + ": ";
  return escapeControls(sourceFile + (line ? ":" + std::to_string(line) : "") + ": " +
                        severityWord(problem.severity) + ": " + where + problem.what);
}

}  // namespace larder::booktool
