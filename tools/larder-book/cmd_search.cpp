// larder-book search [-r] [--recipes] DIR... TEXT

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <filesystem>
#include <iostream>
#include <iterator>
#include <optional>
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

// The books at or below a folder, those in its images and archives too,
// and the folders below it that cannot be listed; or the books inside an
// image or archive named itself.
BooksBelow booksAt(const std::filesystem::path& path) {
  std::error_code ec;
  if (std::filesystem::is_regular_file(path, ec)) return {volumeBooks(path), {}};
  return booksBelow(path);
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

// Searches one book and writes its lines, each after `prefix`.
BookResult searchBook(const BookPlace& book, const std::vector<SearchTerm>& terms,
                      const std::string& types, const std::string& prefix) {
  BookResult result;
  std::optional<BookFolder> opened;
  try {
    opened.emplace(book);
  } catch (const VolumeError& e) {
    // An image or archive that changed since it was listed.
    result.failure = escapeControls(book.shown().string() + ": " + e.what());
    return result;
  }
  BookFolder& folder = *opened;
  try {
    std::unique_ptr<InputFile> file = folder.files.openInput(kBookFileName);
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
  std::vector<BookPlace> books;
  bool failed = false;
  for (const auto& dir : options.folders) {
    if (!options.recursive) {
      try {
        books.push_back(openBookPlace(dir));
      } catch (const VolumeError& e) {
        std::cerr << escapeControls(dir.string() + ": " + e.what()) << "\n";
        failed = true;
      }
      continue;
    }
    BooksBelow found;
    try {
      found = booksAt(dir);
    } catch (const VolumeError& e) {
      std::cerr << escapeControls(dir.string() + ": " + e.what()) << "\n";
      failed = true;
      continue;
    }
    for (const UnlistedFolder& folder : found.unlisted)
      std::cerr << escapeControls(folder.folder.string())
                << ": cannot be listed: " << folder.reason.message() << "\n";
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
                                shelf ? escapeControls(books[i].shown().string()) + ":" : "");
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
