// larder-book search [-r] [--recipes] DIR... TEXT

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <filesystem>
#include <iostream>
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

// A folder holds a book when it has an entry ISSUE, found by its DOS name as
// the reader finds it (letters in any case). One that is no readable file
// (a folder, a broken link) is a book that cannot be read, and is told.
bool holdsBook(const std::filesystem::path& dir) {
  std::error_code ec;
  for (const auto& entry : std::filesystem::directory_iterator(dir, ec))
    if (sameDosName(entry.path().filename().string(), kBookFileName)) return true;
  return false;
}

// The book folders at or below dir, in the order of their names; folders
// that cannot be listed are passed over, links to folders not followed.
std::vector<std::filesystem::path> booksBelow(const std::filesystem::path& dir) {
  std::vector<std::filesystem::path> books;
  if (holdsBook(dir)) books.push_back(dir);
  std::error_code ec;
  std::filesystem::recursive_directory_iterator it(
      dir, std::filesystem::directory_options::skip_permission_denied, ec);
  for (; !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
    std::error_code kindError;
    if (it->is_directory(kindError) && !it->is_symlink(kindError) && holdsBook(it->path()))
      books.push_back(it->path());
  }
  std::sort(books.begin(), books.end());
  return books;
}

struct BookResult {
  std::string lines;    // the hits as printed
  std::string failure;  // the line for stderr, or empty
};

// Searches one book and writes its lines, each after `prefix`.
BookResult searchBook(const std::filesystem::path& dir, const std::vector<SearchTerm>& terms,
                      const std::string& types, const std::string& prefix) {
  BookResult result;
  BookFolder folder(dir);
  try {
    std::unique_ptr<InputFile> file = folder.files.openInput(kBookFileName);
    for (const NamedHit& hit : findNamedHits(*file, terms, types)) {
      char number[16] = "     ";
      auto [end, ec] = std::to_chars(number + 5, number + sizeof number, hit.record);
      std::size_t digits = static_cast<std::size_t>(end - (number + 5));
      std::size_t width = std::max<std::size_t>(digits, 5);
      result.lines += prefix;
      result.lines.append(number + 5 + digits - width, width);
      result.lines += "  ";
      appendShownBookText(result.lines, hit.pageName.value_or("(header cannot be split)"));
      result.lines += '\n';
    }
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
  std::vector<std::filesystem::path> books;
  bool failed = false;
  for (const auto& dir : options.folders) {
    if (!options.recursive) {
      books.push_back(dir);
      continue;
    }
    std::vector<std::filesystem::path> found = booksBelow(dir);
    if (found.empty()) {
      std::cerr << escapeControls(dir.string()) << ": holds no book (no ISSUE at or below it)\n";
      failed = true;
    }
    books.insert(books.end(), found.begin(), found.end());
  }

  // The books are shared out among the CPUs; each result keeps its place
  // and is printed, and let go, as soon as those before it are, so the
  // output comes in the books' order whatever finishes first.
  std::vector<BookResult> results(books.size());
  shareOut(
      books.size(), usableCpus(),
      [&](std::size_t i) {
        results[i] = searchBook(books[i], terms, types,
                                shelf ? escapeControls(books[i].string()) + ":" : "");
      },
      [&](std::size_t i) {
        BookResult result = std::move(results[i]);
        if (!result.failure.empty()) {
          std::cout << std::flush;
          std::cerr << result.failure << "\n";
          failed = true;
        }
        std::cout << result.lines;
      });
  std::cout << std::flush;
  return failed ? 1 : 0;
}

}  // namespace larder::booktool
