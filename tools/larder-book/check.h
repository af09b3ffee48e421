#pragma once
// Every problem of a book in a folder, as the reader would meet it. An error
// is what makes the reader fail or do the wrong thing (a link to no page, a
// missing contents page or document, an unreadable record, a bad page type,
// a choice table the reader refuses); a warning is what the reader shows,
// but probably not as meant (a line wider than the screen, more body lines
// than rows, a message longer than its row, choices on a page that is not a
// menu, an Enter target that opens nothing, a tab in a document); a note is
// what this reader shows as meant but another reader of the book format may
// not (a document longer than the format's 501 lines).

#include <filesystem>
#include <string>
#include <vector>

namespace larder::booktool {

enum class Severity { kError, kWarning, kNote };

// What in the book causes a problem, so that a build can name the line of
// the source that made it.
struct ProblemCause {
  enum class Part {
    kNone,      // the file as a whole
    kContents,  // the issue record's contents page
    kPage,      // the page as a whole
    kHeader,    // the page's header line
    kType,      // header fields
    kMessage,
    kTarget,
    kBodyLine,  // index: the body line, from 1
    kTrailer,   // the trailer line as a whole
    kPrevious,  // trailer links
    kNext,
    kMenu,
    kChoice,        // index: the choice, from 0
    kDocumentLine,  // document: its name; index: the line, from 1 (0: the whole)
  };
  Part part = Part::kNone;
  bool titlePage = false;
  long page = 0;  // the page's first record
  int index = 0;
  std::string document;
};

struct Problem {
  Severity severity = Severity::kError;
  std::string file;   // "DIR/ISSUE"
  std::string where;  // "page 37 \"LEEK SOUP\"", or empty
  std::string what;
  ProblemCause cause;
  // "FILE: error: WHERE: WHAT", control characters escaped.
  std::string line() const;
};

const char* severityWord(Severity severity);
// Whether the problem gives exit status 1: errors do, warnings with --strict,
// notes never.
bool failsCheck(const Problem& problem, bool strict);

std::vector<Problem> checkBook(const std::filesystem::path& dir);

}  // namespace larder::booktool
