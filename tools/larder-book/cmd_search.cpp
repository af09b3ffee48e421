// larder-book search [-r] [--recipes] DIR... TEXT

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <filesystem>
#include <iostream>
#include <iterator>
#include <stdexcept>

#include "base/dos_names.h"
#include "base/error.h"
#include "book_reader.h"
#include "bookfile/page_reader.h"
#include "commands.h"
#include "markup.h"
#include "search/book_pool.h"
#include "search/term_table.h"

namespace larder::booktool {

namespace {

// The reader's search field: 40 characters, plain ASCII, letters made capitals.
constexpr std::size_t kFieldLength = 40;

std::string asTyped(const std::string& text) {
  if (text.size() > kFieldLength)
    throw UsageError("search: the reader's search field holds 40 characters, not " +
                     std::to_string(text.size()));
  std::string typed;
  for (char c : text) {
    if (c < 32 || c > 126)
      throw UsageError("search: the reader's search field takes only plain ASCII characters");
    typed += (c >= 'a' && c <= 'z') ? static_cast<char>(c - 32) : c;
  }
  return typed;
}

struct SearchOptions {
  bool recursive = false;
  bool recipesOnly = false;
  std::vector<std::filesystem::path> folders;
  std::string text;
};

SearchOptions readOptions(const Args& args) {
  SearchOptions options;
  Args positional;
  bool onlyPositional = false;
  for (const auto& arg : args) {
    if (onlyPositional || arg == "-" || arg.empty() || arg[0] != '-') {
      positional.push_back(arg);
    } else if (arg == "--") {
      onlyPositional = true;
    } else if (arg == "-r" || arg == "--recursive") {
      options.recursive = true;
    } else if (arg == "--recipes") {
      options.recipesOnly = true;
    } else {
      throw UsageError("search: unknown option \"" + arg + "\"");
    }
  }
  if (positional.size() < 2)
    throw UsageError("search takes a book folder (or several) and the text, not " +
                     std::to_string(positional.size()) +
                     (positional.size() == 1 ? " argument" : " arguments"));
  options.text = positional.back();
  options.folders.assign(positional.begin(), positional.end() - 1);
  return options;
}

// A book found below a folder: its folder, and the name its ISSUE has there.
struct FoundBook {
  std::filesystem::path dir;
  std::string issueName;
};

// The book folders at or below a folder, in the order of their names, and
// one line for each folder below it that cannot be listed (which may hold
// books), with the reason.
struct FoundBooks {
  std::vector<FoundBook> books;
  std::vector<std::string> unlisted;
};

// Each folder at or below dir listed once: it holds a book when one of its
// entries is ISSUE by its DOS name, as the reader finds it (letters in any
// case; one that is no readable file, as a folder or a broken link, is a
// book that cannot be read, and is told). Links to folders are not followed.
FoundBooks booksBelow(const std::filesystem::path& dir) {
  namespace fs = std::filesystem;
  FoundBooks found;
  std::vector<fs::path> toList = {dir};
  while (!toList.empty()) {
    fs::path folder = std::move(toList.back());
    toList.pop_back();
    std::string issue;
    std::error_code ec;
    fs::directory_iterator it(folder, ec);
    for (; !ec && it != fs::directory_iterator(); it.increment(ec)) {
      std::string name = it->path().filename().string();
      if (issue.empty() && sameDosName(name, kBookFileName)) issue = name;
      std::error_code kindError;
      if (it->is_directory(kindError) && !it->is_symlink(kindError)) toList.push_back(it->path());
    }
    if (ec)
      found.unlisted.push_back(escapeControls(folder.string()) +
                               ": cannot be listed: " + ec.message());
    if (!issue.empty()) found.books.push_back({std::move(folder), std::move(issue)});
  }
  std::sort(found.books.begin(), found.books.end(),
            [](const FoundBook& a, const FoundBook& b) { return a.dir < b.dir; });
  return found;
}

// Standard output in blocks of about kOutputBlock bytes, written whole.
class BlockOutput {
 public:
  static constexpr std::size_t kOutputBlock = 1 << 20;
  ~BlockOutput() { flush(); }
  void append(std::string_view text) {
    buffer_ += text;
    if (buffer_.size() >= kOutputBlock) flush();
  }
  // Writes what is held; a failing write (a closed pipe) drops the rest.
  void flush() {
    std::string_view rest = buffer_;
    while (!rest.empty()) {
      ssize_t n = ::write(STDOUT_FILENO, rest.data(), rest.size());
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) break;
      rest.remove_prefix(static_cast<std::size_t>(n));
    }
    buffer_.clear();
  }

 private:
  std::string buffer_;
};

struct BookResult {
  std::string lines;    // the hits as printed
  std::string failure;  // the line for stderr, or empty
};

// Searches one book, its ISSUE under that name, and writes its lines, each
// after `prefix`. A hit is named from the bytes the scan read.
BookResult searchBook(const FoundBook& book, const std::vector<SearchTerm>& terms,
                      const std::string& types, const std::string& prefix) {
  BookResult result;
  BookFolder folder(book.dir);
  try {
    std::unique_ptr<InputFile> file = folder.files.openInput(book.issueName);
    forEachNamedHit(*file, terms, types, [&](int record, std::optional<std::string_view> name) {
      char number[16] = "     ";
      auto [end, ec] = std::to_chars(number + 5, number + sizeof number, record);
      std::size_t digits = static_cast<std::size_t>(end - (number + 5));
      std::size_t width = std::max<std::size_t>(digits, 5);
      result.lines += prefix;
      result.lines.append(number + 5 + digits - width, width);
      result.lines += "  ";
      appendShownBookText(result.lines, name.value_or("(header cannot be split)"));
      result.lines += '\n';
    });
  } catch (const BasicError& e) {
    result.lines.clear();
    result.failure = escapeControls((folder.dir / kBookFileName).string()) +
                     ": cannot be read: " + errorText(e.number);
  } catch (const std::exception& e) {
    // A folder that cannot be listed, as the DOS name of ISSUE is looked up.
    result.lines.clear();
    result.failure =
        escapeControls((folder.dir / kBookFileName).string() + ": cannot be read: " + e.what());
  }
  return result;
}

}  // namespace

int runSearch(const Args& args) {
  if (wantsHelp(args, "search")) return 0;
  SearchOptions options = readOptions(args);
  std::vector<SearchTerm> terms;
  try {
    terms = buildTermTable(asTyped(options.text));
  } catch (const std::length_error&) {
    throw UsageError("search: the text splits into more than 20 terms");
  }
  const std::string types = options.recipesOnly ? "I" : "IT";

  // A shelf (several folders, or -r) names the folder on every line.
  const bool shelf = options.recursive || options.folders.size() > 1;
  std::vector<FoundBook> books;
  bool failed = false;
  for (const auto& dir : options.folders) {
    if (!options.recursive) {
      books.push_back({dir, std::string(kBookFileName)});
      continue;
    }
    FoundBooks found = booksBelow(dir);
    for (const auto& line : found.unlisted) std::cerr << line << "\n";
    // Where a folder could not be listed, whether a book is there is not known.
    if (found.books.empty() && found.unlisted.empty())
      std::cerr << escapeControls(dir.string()) << ": holds no book (no ISSUE at or below it)\n";
    failed = failed || found.books.empty() || !found.unlisted.empty();
    books.insert(books.end(), std::make_move_iterator(found.books.begin()),
                 std::make_move_iterator(found.books.end()));
  }

  // The books are shared out among the CPUs the process may use; each
  // book's lines are printed as soon as those before it are, so the output
  // comes in the books' order whatever finishes first, and a result is let
  // go once it is printed.
  std::vector<BookResult> results(books.size());
  BlockOutput out;
  shareOut(
      books.size(), usableCpus(),
      [&](std::size_t i) {
        results[i] = searchBook(books[i], terms, types,
                                shelf ? escapeControls(books[i].dir.string()) + ":" : "");
      },
      [&](std::size_t i) {
        BookResult result = std::move(results[i]);
        if (!result.failure.empty()) {
          out.flush();
          std::cerr << result.failure << "\n" << std::flush;
          failed = true;
        }
        out.append(result.lines);
      });
  return failed ? 1 : 0;
}

}  // namespace larder::booktool
