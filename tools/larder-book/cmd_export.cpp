// larder-book export --html DIR OUT | --text DIR OUT.txt

#include <filesystem>
#include <iostream>
#include <new>

#include "base/error.h"
#include "base/replacing_file.h"
#include "book_reader.h"
#include "bookfile/format.h"
#include "commands.h"
#include "export/book_export.h"
#include "markup.h"

namespace larder::booktool {

int runExport(const Args& args) {
  if (wantsHelp(args, "export")) return 0;
  bool html = false, text = false;
  for (const auto& arg : args) {
    html = html || arg == "--html";
    text = text || arg == "--text";
  }
  // The two flags are equal when both or neither were given, so this one test refuses both cases.
  if (html == text) throw UsageError("export: give one of --html and --text");
  Args rest = positional(args, 2, "export", {"--html", "--text"});
  BookFolder book(rest[0]);
  if (refusesImageAsOutput(book, rest[1])) return 1;
  // The link test is for plain folders, not for a book inside an image or archive. The own-file
  // test is made for --text alone, where OUT names a single file.
  if (!book.place.inVolume()) {
    if (text && refusesBookFile(book.dir.string(), rest[1])) return 1;
    if (refusesLinkOut(book.dir, "export")) return 1;
  }
  ExportResult result;
  try {
    result = html ? exportSite(book.files, rest[1]) : exportText(book.files, rest[1]);
  } catch (const BasicError& e) {
    // A read error carries a number and no path, so the message names the book file; the handlers
    // below name the output or use the path or text of the exception.
    std::cerr << escapeControls((book.dir / kBookFileName).string())
              << ": cannot be read: " << errorText(e.number) << "\n";
    return 1;
  } catch (const FileWriteError& e) {
    std::cerr << escapeControls(e.what()) << "\n";
    return 1;
  } catch (const std::bad_alloc&) {
    std::cerr << escapeControls(rest[1]) << ": cannot be made: out of memory\n";
    return 1;
  } catch (const std::filesystem::filesystem_error& e) {
    std::cerr << escapeControls(e.path1().string()) << ": cannot be made: " << e.code().message()
              << "\n";
    return 1;
  }
  // These problems did not stop the export: the rest is already written, yet the exit status is 1.
  for (const auto& problem : result.problems) std::cerr << escapeControls(problem) << "\n";
  return result.problems.empty() ? 0 : 1;
}

}  // namespace larder::booktool
