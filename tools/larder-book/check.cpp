/*
 * Checks a book and gathers what is wrong with it as a list of Problem values, in the order found.
 * checkBook opens the place and runs a Checker, which first settles whether there is a book to
 * read at all, reads it in bounded memory, and then checks the issue record, the pages of ISSUE
 * and the title page. The first records of the pages are collected before these checks, since
 * links are judged against them. A page's checks lead on to its choices and to the document it
 * names. Problems that prevent reading the book end the run; those found in a page do not keep
 * later pages from being checked.
 */
#include "check.h"

#include <algorithm>
#include <filesystem>
#include <set>

#include "base/cp437.h"
#include "base/dos_names.h"
#include "base/error.h"
#include "base/posix_files.h"
#include "base/text_document.h"
#include "book_reader.h"
#include "drawing/highlight.h"
#include "markup.h"
#include "state/screen_layout.h"

namespace larder::booktool {

namespace {

constexpr int kLongestMessage = kLongestCentred;  // visible characters on the message line
constexpr int kPageRows = kPageArea.height();
// The most lines of a document the book format promises a reader will show.
// This reader shows any number; another reader of the format may stop there.
constexpr int kFormatDocumentLines = 501;

using Part = ProblemCause::Part;

// A book's text in a message as a source writes it: code page 437 glyphs,
// layout controls as {#xx}.
std::string shown(std::string_view bytes) {
  // Goes through decodePlainText because stored bytes are code page 437, while messages are not.
  return "\"" + decodePlainText(bytes) + "\"";
}

std::string errorName(int number) {
  return errorText(number) + " (" + std::to_string(number) + ")";
}

// Serves one run: starts_, documents_ and problems_ are filled as the checks go and never cleared,
// so a second run would give the first one's problems again.
class Checker {
 public:
  explicit Checker(const BookPlace& book) : folder_(book), dir_(folder_.dir) {}

  std::vector<Problem> run() {
    std::string issueFile = (dir_ / kBookFileName).string();
    // Looks at the disk directly, which works only for a folder; for a book in an image, dir_ is
    // the image path followed by a folder inside it. When it finds nothing to say, a missing ISSUE
    // is still reported below.
    if (!folder_.place.inVolume() && folderProblem()) return problems_;
    if (!folder_.files.exists(kBookFileName)) {
      error(issueFile, "", "the book file ISSUE is missing", {});
      return problems_;
    }
    ReadBook book;
    try {
      // Bounded reading is enough, as the checks need the header, the widths of wide lines and the
      // start and length of the trailer, but no body text.
      book = readBook(folder_, Keeping::kBounded);
    } catch (const UnreadableBookFile& e) {
      // The cause is marked as the title page's when LOGO.2 is the file that failed. Either file
      // failing ends the run, so no page is checked then.
      error((dir_ / e.fileName).string(), "", "cannot be read: " + errorName(e.number),
            {Part::kNone, e.fileName == kTitleFileName, 0, 0, {}});
      return problems_;
    }
    // Has to be complete before the first check, because links also point forward: a page at
    // record 2 may name one at record 40.
    for (const auto& page : book.pages) starts_.insert(page.number);

    checkIssue(book, issueFile);
    for (const auto& page : book.pages) checkPage(page, issueFile, true);
    if (book.logo) checkPage(*book.logo, (dir_ / kTitleFileName).string(), false);
    return problems_;
  }

 private:
  void add(Severity severity, const std::string& file, const std::string& where,
           const std::string& what, ProblemCause cause) {
    problems_.push_back({severity, file, where, what, std::move(cause)});
  }
  void error(const std::string& file, const std::string& where, const std::string& what,
             ProblemCause cause) {
    add(Severity::kError, file, where, what, std::move(cause));
  }
  void warning(const std::string& file, const std::string& where, const std::string& what,
               ProblemCause cause) {
    add(Severity::kWarning, file, where, what, std::move(cause));
  }
  void note(const std::string& file, const std::string& where, const std::string& what,
            ProblemCause cause) {
    add(Severity::kNote, file, where, what, std::move(cause));
  }

  void checkIssue(const ReadBook& book, const std::string& file) {
    // A file of 1000 bytes has 7 whole records (896 bytes) and 104 bytes more, so recordCount is 8
    // and the message names record 8.
    if (book.fileLength % kRecordLength != 0)
      warning(file, "",
              "the file ends inside record " + std::to_string(book.recordCount) +
                  ", which the search never reads",
              {});
    try {
      IssueRecord issue = readIssueRecord(book.issue);
      // Unlike checkLink, this does not let 0 pass: the contents page is where links of none lead,
      // so it has to be a real page itself.
      if (!starts_.contains(issue.contentsPage))
        error(file, "the issue record",
              "the contents page " + std::to_string(issue.contentsPage) +
                  " is not the first record of a page; Home and every link of none lead there",
              {Part::kContents, false, 0, 0, {}});
    } catch (const BasicError& e) {
      error(file, "the issue record",
            "the contents page number is out of range: " + errorName(e.number),
            {Part::kContents, false, 0, 0, {}});
    }
  }

  void checkLink(const std::string& file, const std::string& where, const std::string& what,
                 int page, ProblemCause cause) {
    // Zero and below pass without a message, as a link of none. checkChoices, where such a number
    // is an error, tests for it before calling here.
    if (page > 0 && !starts_.contains(page))
      error(file, where, what + " " + std::to_string(page) + " is not the first record of a page",
            std::move(cause));
  }

  // Checks one page of ISSUE, or the title page when inBook is false. The message, body lines, end
  // of file and inner "H" records are checked for both; page type, target, links and choices only
  // for pages of ISSUE.
  void checkPage(const ReadPage& page, const std::string& file, bool inBook) {
    PageFacts facts = pageFacts(page);
    std::string where =
        (inBook ? "page " + std::to_string(page.number) : std::string("title page"));
    // The page name can be given only when the header could be split; otherwise the record number
    // has to do.
    if (facts.header) where += " " + shown(facts.header->pageName);
    // Ties a problem to a part of this page; the index is a body line from 1 or a choice from 0,
    // and stays 0 for the other parts.
    auto cause = [&](Part part, int index = 0) {
      return ProblemCause{part, !inBook, page.number, index, {}};
    };

    if (!facts.header) {
      // Without a header there is no type, message or target to judge, but body and trailer are
      // still checked below.
      error(file, where, "the header has fewer than eight field separators", cause(Part::kHeader));
    } else {
      const PageHeader& h = *facts.header;
      PageKind kind = pageKindOf(h.pageType);
      // At most one problem with the type is reported, so the order counts: first a type of no
      // known kind, then a menu type other than exactly kMenuPageType, and last any remaining type
      // of more than one character.
      if (inBook && kind == PageKind::kBad)
        error(file, where,
              "the page type " + shown(h.pageType) + " is not T, S or I; the reader stops there",
              cause(Part::kType));
      else if (inBook && kind == PageKind::kMenu && h.pageType != kMenuPageType)
        error(file, where,
              "the page type " + shown(h.pageType) +
                  " makes a menu page whose choices the reader never reads; write S",
              cause(Part::kType));
      else if (inBook && h.pageType.size() > 1)  // "TS" or "TSI": found where "T" is
        warning(file, where, "the page type " + shown(h.pageType) + " is shown as a text page (T)",
                cause(Part::kType));
      // A message is read up to kHeaderFieldKept bytes: one that fills them
      // is at least as long as what was read.
      bool cut = h.pageMessage.size() >= kHeaderFieldKept;
      // Counts visible characters, not stored bytes. When the message was cut, n covers only the
      // part that was read, hence "at least".
      if (int n = visibleLength(h.pageMessage); n > kLongestMessage)
        warning(file, where,
                "the message is " + std::string(cut ? "at least " : "") + std::to_string(n) +
                    " characters long; at most " + std::to_string(kLongestMessage) +
                    " fit the message line",
                cause(Part::kMessage));
      // Only a recipe page has its target checked; on other kinds the field is passed over.
      if (inBook && pageKindOf(h.pageType) == PageKind::kRecipe)
        checkTarget(where, h.pageTarget, file, page);
    }
    // Only the page at kFirstPage can fail this, since readBook starts each later page at a record
    // beginning with "H".
    if (inBook && !page.header().starts_with(kHeaderKind))
      warning(file, where, "the page does not begin with \"H\", so the search cannot find it",
              cause(Part::kHeader));

    // One warning for the whole page, pointing at the first line that is not shown, while wide
    // lines get a warning each.
    if (page.bodyLines > kPageRows)
      warning(file, where,
              "the page has " + std::to_string(page.bodyLines) + " body lines; only " +
                  std::to_string(kPageRows) + " are shown",
              cause(Part::kBodyLine, kPageRows + 1));
    for (const WideLine& wide : page.wideLines)
      warning(file, where,
              "body line " + std::to_string(wide.line) + " is " + std::to_string(wide.width) +
                  " columns wide and runs on into the next row",
              cause(Part::kBodyLine, wide.line));
    if (page.pastEnd)
      warning(file, where, "the page runs to the end of the file without a trailer",
              cause(Part::kTrailer));
    // Such a record can come from the middle of a long line: whatever byte falls on a multiple of
    // 128 begins a record, and there it is an "H".
    for (long r : page.innerHRecords)
      error(file, where,
            "record " + std::to_string(r) +
                " begins with \"H\" but does not start a page; the search takes it for one",
            cause(Part::kPage));
    // The title page is done here; its trailer is not checked for links or choices.
    if (!inBook) return;

    // The links are parsed together, so one out of range leaves none of the three to check.
    if (!facts.links) {
      error(file, where, "a link in the trailer is out of range: " + errorName(facts.linksError),
            cause(Part::kTrailer));
    } else {
      checkLink(file, where, "the previous page", facts.links->previousPage,
                cause(Part::kPrevious));
      checkLink(file, where, "the next page", facts.links->nextPage, cause(Part::kNext));
      checkLink(file, where, "the menu page", facts.links->menuPage, cause(Part::kMenu));
    }
    if (holdsChoiceTable(facts.type())) {
      checkChoices(page, facts, file, where);
    } else if (facts.header) {
      // The trailer is read as a choice table only to see whether it holds choices. On a page of
      // another type a trailer that does not parse as one is no problem, so the error is dropped.
      try {
        if (!readChoiceTable(trailerText(page.trailer())).choicePages.empty())
          warning(file, where,
                  "the page has choices but is not a menu page (type S); the reader never "
                  "offers them",
                  cause(Part::kChoice, 0));
      } catch (const BasicError&) {
      }
    }
  }

  // Checks the table of a page whose type holds one: first its size against the count, then each
  // key, then the page each key leads to.
  void checkChoices(const ReadPage& page, const PageFacts& facts, const std::string& file,
                    const std::string& where) {
    auto cause = [&](Part part, int index = 0) {
      return ProblemCause{part, false, page.number, index, {}};
    };
    // With no count there is no telling which keys and pages belong to the table, so nothing more
    // is checked.
    if (!facts.choices) {
      error(file, where, "the choice count is out of range: " + errorName(facts.choicesError),
            cause(Part::kTrailer));
      return;
    }
    const ChoiceTable& table = *facts.choices;
    std::size_t count = table.choicePages.size();
    std::size_t trailerLength = page.trailerLength;
    // Compares the trailer's full length, which a bounded reading keeps even though it keeps only
    // the first bytes of the text. Too few keys for the count is reported by the same message.
    if (table.choiceKeys.size() < count || trailerLength != choiceTrailerLength(count))
      error(file, where,
            "the choice count " + std::to_string(count) +
                " disagrees with the trailer, which holds " + std::to_string(trailerLength) +
                " bytes after its kind byte where " + std::to_string(count) + " choices take " +
                std::to_string(choiceTrailerLength(count)),
            cause(Part::kTrailer));
    std::set<char> seen;
    // Goes over the keys, not the count, because the two may differ in a damaged table.
    for (std::size_t i = 0; i < table.choiceKeys.size(); ++i) {
      char key = table.choiceKeys[i];
      // Keeps the index on a choice that exists: with a count of 3 and 5 keys, the fifth key has i
      // = 4 and gets index 2. A count of 0 gives 0, as count - 1 would wrap round.
      int index = static_cast<int>(std::min(i, count == 0 ? 0 : count - 1));
      std::string name = "choice " + shown(std::string_view(&key, 1));
      // A key that is no capital letter is not put into seen, so when repeated it gets this same
      // warning each time, not the one about appearing twice.
      if (key < 'A' || key > 'Z')
        warning(file, where, name + " cannot be typed: only letters choose, stored as capitals",
                cause(Part::kChoice, index));
      else if (!seen.insert(key).second)
        warning(file, where, name + " appears twice; only the first one can be chosen",
                cause(Part::kChoice, index));
      // A key beyond the count has no entry in choicePages; its letter has been checked, but there
      // is no page to look up.
      if (i >= count) continue;
      // Tested here because checkLink takes 0 for a link of none, which a choice cannot have.
      if (table.choicePages[i] < 1)
        error(file, where,
              name + " leads to page " + std::to_string(table.choicePages[i]) +
                  ", which stops the reader with a bad record number",
              cause(Part::kChoice, index));
      else
        checkLink(file, where, name + " leads to page", table.choicePages[i],
                  cause(Part::kChoice, index));
    }
  }

  // Checks what a recipe page's target names. A missing document, or a name that cannot be looked
  // up, is reported at every page naming it; what is found inside a document is reported once.
  void checkTarget(const std::string& where, const std::string& target, const std::string& file,
                   const ReadPage& page) {
    ProblemCause cause{Part::kTarget, false, page.number, 0, target};
    if (TargetKind kind = targetKindOf(target); kind != TargetKind::kDocument) {
      // No target at all and the search target are both fine and name no file to look at.
      if (target.empty() || kind == TargetKind::kSearch) return;
      warning(file, where,
              "Enter opens nothing for the target " + shown(target) +
                  " (only a name with \".DOC\" in capitals, or INDEX), and draws the page again",
              cause);
      return;
    }
    // For the messages only; the file itself is looked up by the target's stored bytes.
    std::string docFile = (dir_ / cp437TextToUtf8(target)).string();
    try {
      if (!folder_.files.exists(target)) {
        error(docFile, where, "the document " + shown(target) + " is missing", cause);
        return;
      }
    } catch (const BasicError& e) {
      error(docFile, where, "the document cannot be read: " + errorName(e.number), cause);
      return;
    }
    // A document's own problems are reported once, at the first page naming it.
    if (!documents_.insert(target).second) return;
    // From here on the problems lie in the document, and index is a line of it, or 0 for the
    // document as a whole.
    cause.part = Part::kDocumentLine;
    try {
      std::unique_ptr<InputFile> input = folder_.files.openInput(target);
      const std::int64_t length = input->length();
      // Read a block at a time, so that a document of any length is checked
      // in the same memory. A tab is never part of a line end, so the line
      // it is in is the one after the line feeds before it.
      long firstTab = 0, tabs = 0, tabLine = 0, feeds = 0;
      std::vector<std::uint8_t> block(64 * 1024);
      for (std::int64_t at = 0; at < length;) {
        std::size_t n = input->readAt(at, block);
        // Stops the loop when the file gives fewer bytes than its length said; otherwise `at`
        // would never reach the length.
        if (n == 0) break;
        auto from = block.begin(), end = block.begin() + static_cast<std::ptrdiff_t>(n);
        for (;;) {
          auto tab = std::find(from, end, '\t');
          // Has to come before the break: the line feeds after the block's last tab count towards
          // the lines of the next block. As feeds and tabLine live outside the loop, a line split
          // between two blocks is still counted once.
          feeds += std::count(from, tab, '\n');
          if (tab == end) break;
          if (tabLine != feeds + 1) {
            tabLine = feeds + 1;
            ++tabs;
            if (firstTab == 0) firstTab = tabLine;
          }
          from = tab + 1;
        }
        at += static_cast<std::int64_t>(n);
      }
      // The number of lines comes from TextDocument, not from feeds, which serve only to place the
      // tabs. The document reads through a reference to input, which therefore has to stay open
      // until lineCount returns.
      const long lines =
          TextDocument([&](std::int64_t offset,
                           std::span<std::uint8_t> into) { return input->readAt(offset, into); },
                       length)
              .lineCount();
      // One warning stands for all lines with tabs: it points at the first and gives their number.
      if (tabs > 0) {
        cause.index = static_cast<int>(firstTab);
        warning(docFile, where,
                "line " + std::to_string(firstTab) + " of the document holds a tab (" +
                    std::to_string(tabs) + (tabs == 1 ? " line does" : " lines do") +
                    "); the viewer moves a tab on to the next multiple of 8 columns, and a "
                    "printer may not: write blanks",
                cause);
      }
      if (lines > kFormatDocumentLines) {
        cause.index = kFormatDocumentLines + 1;
        note(docFile, where,
             "the document has " + std::to_string(lines) + " lines, more than the book format's " +
                 std::to_string(kFormatDocumentLines) +
                 "; this reader shows them all, other readers of the format may not",
             cause);
      }
    } catch (const BasicError& e) {
      // A failed reading concerns the whole document, not one line of it.
      cause.index = 0;
      error(docFile, where, "the document cannot be read: " + errorName(e.number), cause);
    }
  }

  // Declared before dir_, which the constructor copies from it.
  BookFolder folder_;
  std::filesystem::path dir_;  // as the messages name it
  std::set<long> starts_;
  // Holds the targets as stored, so two spellings of one name count as two documents.
  std::set<std::string> documents_;
  std::vector<Problem> problems_;

  // What keeps the path from being read as a book at all, told in plain
  // words: it is missing, it is no folder, it is a folder of books, its
  // ISSUE is a folder. True when there was such a problem.
  bool folderProblem() {
    std::error_code ec;
    auto status = std::filesystem::status(dir_, ec);
    // Uses the status already taken, so the disk is asked once. The fixed text serves when the
    // system gave no error of its own.
    if (!std::filesystem::exists(status)) {
      error(dir_.string(), "", ec ? ec.message() : "No such file or directory", {});
      return true;
    }
    if (!std::filesystem::is_directory(status)) {
      error(dir_.string(), "",
            "not a book folder (a book is a folder holding " + std::string(kBookFileName) + ")",
            {});
      return true;
    }
    bool books = false;
    // With the error code, a folder that cannot be opened gives an empty walk; the function then
    // returns false and leaves it to run to look for ISSUE.
    for (const auto& entry : std::filesystem::directory_iterator(dir_, ec)) {
      std::error_code entryError;
      bool folder = entry.is_directory(entryError);
      if (sameDosName(entry.path().filename().string(), kBookFileName)) {
        // An ISSUE that is no folder settles the matter, even if folders holding books were met
        // before it.
        if (!folder) return false;
        error(entry.path().string(), "", "is a folder, not the book file", {});
        return true;
      }
      try {
        // Only noted, not reported at once: entries come in no fixed order, and this folder's own
        // ISSUE may still follow.
        if (folder && PosixFileSystem(entry.path()).exists(kBookFileName)) books = true;
      } catch (const BasicError&) {
        // A folder that cannot be read holds no book to point at.
      }
    }
    // Neither a book nor a folder of books: run goes on and reports that ISSUE is missing.
    if (!books) return false;
    error(dir_.string(), "",
          "no book here, but the folders in it hold books: check each of them, or search them "
          "all with \"larder-book search -r\"",
          {});
    return true;
  }
};

}  // namespace

const char* severityWord(Severity severity) {
  // There is no default case, so a compiler can warn when a severity is added and not handled
  // here.
  switch (severity) {
    case Severity::kError:
      return "error";
    case Severity::kWarning:
      return "warning";
    case Severity::kNote:
      break;
  }
  return "note";
}

// Errors always fail a check, warnings only a strict one, and notes never do.
bool failsCheck(const Problem& problem, bool strict) {
  return problem.severity == Severity::kError || (strict && problem.severity == Severity::kWarning);
}

// The finished line is escaped as a whole, since path and message can both carry control
// characters. An empty where is left out together with its colon, as for problems of a whole file.
std::string Problem::line() const {
  return escapeControls(file + ": " + severityWord(severity) + ": " +
                        (where.empty() ? "" : where + ": ") + what);
}

std::vector<Problem> checkBook(const std::filesystem::path& dir) {
  BookPlace place;
  try {
    place = openBookPlace(dir);
  } catch (const VolumeError& e) {
    // An image or archive that is none, is damaged, or holds no one book.
    return {Problem{Severity::kError, dir.string(), "", e.what(), {}}};
  }
  return Checker(place).run();
}

}  // namespace larder::booktool
