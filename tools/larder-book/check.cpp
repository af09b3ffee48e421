#include "check.h"

#include <set>

#include "base/cp437.h"
#include "base/error.h"
#include "base/text_lines.h"
#include "book_reader.h"
#include "bookfile/body_text.h"
#include "markup.h"

namespace larder::booktool {

namespace {

constexpr int kLongestMessage = 81;  // visible characters on the message line
constexpr int kPageRows = 23;
constexpr int kScreenColumns = 80;
constexpr int kMostDocumentLines = 501;

std::string shown(std::string_view bytes) {
  return "\"" + cp437TextToUtf8(bytes) + "\"";
}

std::string errorName(int number) {
  return errorText(number) + " (" + std::to_string(number) + ")";
}

class Checker {
 public:
  explicit Checker(const std::filesystem::path& dir) : dir_(dir), folder_(dir) {}

  std::vector<Problem> run() {
    std::string issueFile = (dir_ / kBookFileName).string();
    if (!folder_.files.exists(kBookFileName)) {
      add(issueFile, "", "the book file ISSUE is missing");
      return problems_;
    }
    ReadBook book;
    try {
      book = readBook(folder_);
    } catch (const BasicError& e) {
      add(issueFile, "", "cannot be read: " + errorName(e.number));
      return problems_;
    }
    for (const auto& page : book.pages) starts_.insert(page.number);

    checkIssue(book, issueFile);
    for (const auto& page : book.pages) checkPage(page, issueFile, true);
    if (book.logo) checkPage(*book.logo, (dir_ / kTitleFileName).string(), false);
    return problems_;
  }

 private:
  void add(const std::string& file, const std::string& where, const std::string& what) {
    problems_.push_back({file, where, what});
  }

  void checkIssue(const ReadBook& book, const std::string& file) {
    if (book.fileLength % kRecordLength != 0)
      add(file, "",
          "the file ends inside record " + std::to_string(book.recordCount) +
              ", which the search never reads");
    try {
      IssueRecord issue = readIssueRecord(book.issue);
      if (!starts_.contains(issue.contentsPage))
        add(file, "the issue record",
            "the contents page " + std::to_string(issue.contentsPage) + " is not a page");
    } catch (const BasicError& e) {
      add(file, "the issue record",
          "the contents page number is out of range: " + errorName(e.number));
    }
  }

  void checkLink(const std::string& file, const std::string& where, const char* what, int page) {
    if (page > 0 && !starts_.contains(page))
      add(file, where,
          std::string(what) + " " + std::to_string(page) + " is not the first record of a page");
  }

  void checkPage(const ReadPage& page, const std::string& file, bool inBook) {
    PageFacts facts = pageFacts(page);
    std::string where =
        (inBook ? "page " + std::to_string(page.number) : std::string("title page"));
    if (facts.header) where += " " + shown(facts.header->pageName);

    if (!facts.header) {
      add(file, where, "the header has fewer than eight field separators");
    } else {
      const PageHeader& h = *facts.header;
      if (inBook && (h.pageType != kTextPageType && h.pageType != kMenuPageType &&
                     h.pageType != kRecipePageType))
        add(file, where, "the page type " + shown(h.pageType) + " is not T, S or I");
      if (int n = visibleLength(h.pageMessage); n > kLongestMessage)
        add(file, where,
            "the message is " + std::to_string(n) + " characters long; at most " +
                std::to_string(kLongestMessage) + " fit the message line");
      if (inBook && h.pageType == kRecipePageType) checkTarget(where, h.pageTarget, file);
    }
    if (inBook && !page.header().starts_with(kHeaderKind))
      add(file, where, "the page does not begin with \"H\", so the search cannot find it");

    auto bodyLines = static_cast<int>(page.lines.size()) - 2;
    if (bodyLines > kPageRows)
      add(file, where,
          "the page has " + std::to_string(bodyLines) + " body lines; only " +
              std::to_string(kPageRows) + " are shown");
    for (int i = 1; i <= bodyLines; ++i) {
      long width = drawnWidth(std::string_view(page.lines[static_cast<std::size_t>(i)]).substr(1));
      if (width > kScreenColumns)
        add(file, where,
            "body line " + std::to_string(i) + " is " + std::to_string(width) +
                " columns wide and runs on into the next row");
    }
    if (page.pastEnd) add(file, where, "the page runs to the end of the file without a trailer");
    for (long r : page.innerHRecords)
      add(file, where,
          "record " + std::to_string(r) +
              " begins with \"H\" but does not start a page; the search takes it "
              "for one");
    if (!inBook) return;

    if (!facts.links) {
      add(file, where, "a link in the trailer is out of range: " + errorName(facts.linksError));
    } else {
      checkLink(file, where, "the previous page", facts.links->previousPage);
      checkLink(file, where, "the next page", facts.links->nextPage);
      checkLink(file, where, "the menu page", facts.links->menuPage);
    }
    if (facts.type() == kMenuPageType) checkChoices(page, facts, file, where);
  }

  void checkChoices(const ReadPage& page, const PageFacts& facts, const std::string& file,
                    const std::string& where) {
    if (!facts.choices) {
      add(file, where, "the choice count is out of range: " + errorName(facts.choicesError));
      return;
    }
    const ChoiceTable& table = *facts.choices;
    std::size_t count = table.choicePages.size();
    std::size_t trailerLength = page.trailer().empty() ? 0 : page.trailer().size() - 1;
    if (table.choiceKeys.size() < count || trailerLength != choiceTrailerLength(count))
      add(file, where,
          "the choice count " + std::to_string(count) +
              " disagrees with the trailer, which holds " + std::to_string(trailerLength) +
              " bytes after its kind byte where " + std::to_string(count) + " choices take " +
              std::to_string(choiceTrailerLength(count)));
    std::set<char> seen;
    for (std::size_t i = 0; i < table.choiceKeys.size(); ++i) {
      char key = table.choiceKeys[i];
      std::string name = "choice " + shown(std::string_view(&key, 1));
      if (key < 'A' || key > 'Z')
        add(file, where, name + " cannot be typed: only letters choose, stored as capitals");
      else if (!seen.insert(key).second)
        add(file, where, name + " appears twice; only the first one can be chosen");
      if (i >= count) continue;
      if (table.choicePages[i] < 1)
        add(file, where,
            name + " leads to page " + std::to_string(table.choicePages[i]) +
                ", which stops the reader with a bad record number");
      else
        checkLink(file, where, (name + " leads to page").c_str(), table.choicePages[i]);
    }
  }

  void checkTarget(const std::string& where, const std::string& target, const std::string& file) {
    if (target.find(".DOC") == std::string::npos) {
      if (target.find(".doc") != std::string::npos)
        add(file, where,
            "the target " + shown(target) +
                " is written in small letters; Enter opens only names with \".DOC\"");
      return;
    }
    std::string docFile = (dir_ / cp437TextToUtf8(target)).string();
    try {
      if (!folder_.files.exists(target)) {
        add(docFile, where, "the document " + shown(target) + " is missing");
        return;
      }
      std::unique_ptr<InputFile> file = folder_.files.openInput(target);
      std::string bytes(static_cast<std::size_t>(file->length()), '\0');
      bytes.resize(
          file->readAt(0, std::span(reinterpret_cast<std::uint8_t*>(bytes.data()), bytes.size())));
      int lines = 0;
      for (std::size_t pos = 0; !atTextEnd(bytes, pos); ++lines) nextTextLine(bytes, pos);
      if (lines > kMostDocumentLines)
        add(docFile, where,
            "the document has " + std::to_string(lines) + " lines; the viewer holds " +
                std::to_string(kMostDocumentLines));
    } catch (const BasicError& e) {
      add(docFile, where, "the document cannot be read: " + errorName(e.number));
    }
  }

  std::filesystem::path dir_;
  BookFolder folder_;
  std::set<long> starts_;
  std::vector<Problem> problems_;
};

}  // namespace

std::vector<Problem> checkBook(const std::filesystem::path& dir) {
  return Checker(dir).run();
}

}  // namespace larder::booktool
