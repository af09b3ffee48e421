// larder-book export --html DIR OUT | --text DIR OUT.txt

#include <filesystem>
#include <iostream>
#include <new>

#include "base/error.h"
#include "base/replacing_file.h"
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
  if (html == text) throw UsageError("export: give one of --html and --text");
  Args rest = positional(args, 2, "export", {"--html", "--text"});
  const std::filesystem::path book = rest[0];
  if (text && refusesBookFile(rest[0], rest[1])) return 1;
  if (refusesLinkOut(book, "export")) return 1;
  ExportResult result;
  try {
    result = html ? exportSite(book, rest[1]) : exportText(book, rest[1]);
  } catch (const BasicError& e) {
    std::cerr << escapeControls((book / kBookFileName).string())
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
  for (const auto& problem : result.problems) std::cerr << escapeControls(problem) << "\n";
  return result.problems.empty() ? 0 : 1;
}

}  // namespace larder::booktool
