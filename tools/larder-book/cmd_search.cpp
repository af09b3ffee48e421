// larder-book search [-r] [--recipes] DIR... TEXT

#include <algorithm>
#include <atomic>
#include <charconv>
#include <condition_variable>
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <thread>

#include "base/dos_names.h"
#include "base/error.h"
#include "book_reader.h"
#include "bookfile/page_reader.h"
#include "commands.h"
#include "markup.h"
#include "search/scan_core.h"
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

// The books at or below a folder, those in its images and archives too; or
// the books inside an image or archive named itself.
std::vector<BookPlace> booksAt(const std::filesystem::path& path) {
  std::error_code ec;
  if (std::filesystem::is_regular_file(path, ec)) return volumeBooks(path);
  return booksBelow(path);
}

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
    findHitPagesWithLines(*file, terms, types, [&](const HitPage& hit) {
      std::string_view name = "(header cannot be split)";
      PageHeader header;
      try {
        if (hit.lineEnded) {
          header = splitHeader(hit.firstLine);
        } else {
          // The header runs on past the page: read it as the reader does.
          FileRecords records(*file);
          header = readPageHeader(records, hit.record);
        }
        name = header.pageName;
      } catch (const BasicError&) {
      }
      char number[16] = "     ";
      auto [end, ec] = std::to_chars(number + 5, number + sizeof number, hit.record);
      std::size_t digits = static_cast<std::size_t>(end - (number + 5));
      std::size_t width = std::max<std::size_t>(digits, 5);
      result.lines += prefix;
      result.lines.append(number + 5 + digits - width, width);
      result.lines += "  ";
      appendShownBookText(result.lines, name);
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
    std::vector<BookPlace> found;
    try {
      found = booksAt(dir);
    } catch (const VolumeError& e) {
      std::cerr << escapeControls(dir.string() + ": " + e.what()) << "\n";
      failed = true;
      continue;
    }
    if (found.empty()) {
      std::cerr << escapeControls(dir.string()) << ": holds no book (no ISSUE at or below it)\n";
      failed = true;
    }
    books.insert(books.end(), found.begin(), found.end());
  }

  // The books are shared out among the cores; each result keeps its place
  // and is printed, and let go, as soon as those before it are, so the
  // output comes in the books' order whatever finishes first.
  std::vector<BookResult> results(books.size());
  std::vector<char> done(books.size(), 0);
  std::mutex mutex;
  std::condition_variable finished;
  std::atomic<std::size_t> next{0};
  auto work = [&] {
    for (std::size_t i; (i = next.fetch_add(1)) < books.size();) {
      BookResult result = searchBook(books[i], terms, types,
                                     shelf ? escapeControls(books[i].shown().string()) + ":" : "");
      std::lock_guard lock(mutex);
      results[i] = std::move(result);
      done[i] = 1;
      finished.notify_one();
    }
  };
  std::size_t workers =
      std::min<std::size_t>(books.size(), std::max(1u, std::thread::hardware_concurrency()));
  std::vector<std::thread> pool;
  for (std::size_t w = 0; w < workers; ++w) pool.emplace_back(work);

  for (std::size_t i = 0; i < books.size(); ++i) {
    BookResult result;
    {
      std::unique_lock lock(mutex);
      finished.wait(lock, [&] { return done[i] != 0; });
      result = std::move(results[i]);
    }
    if (!result.failure.empty()) {
      std::cout << std::flush;
      std::cerr << result.failure << "\n";
      failed = true;
    }
    std::cout << result.lines;
  }
  for (auto& thread : pool) thread.join();
  std::cout << std::flush;
  return failed ? 1 : 0;
}

}  // namespace larder::booktool
