// larder-book build [--strict] SOURCE OUTDIR

#include <algorithm>
#include <filesystem>
#include <iostream>

#include "check.h"
#include "commands.h"
#include "file_io.h"
#include "layout.h"
#include "manifest.h"
#include "markup.h"
#include "source_map.h"
#include "source_parser.h"

namespace larder::booktool {

int runBuild(const Args& args) {
  if (wantsHelp(args, "build")) return 0;
  Args files = positional(args, 2, "build", {"--strict"});
  bool strict = std::find(args.begin(), args.end(), "--strict") != args.end();
  const std::filesystem::path source = files[0], outDir = files[1];

  BookSource book;
  BuiltBook built;
  try {
    book = parseBookSource(readWholeFile(source), source.string());
    built = layOutBook(book);
  } catch (const SourceError& e) {
    // One line for each error, each escaped on its own.
    std::string_view all = e.what();
    while (!all.empty()) {
      std::size_t end = std::min(all.find('\n'), all.size());
      std::cerr << escapeControls(std::string(all.substr(0, end))) << "\n";
      all.remove_prefix(std::min(all.size(), end + 1));
    }
    return 1;
  } catch (const LayoutError& e) {
    for (const auto& problem : e.problems)
      std::cerr << escapeControls(source.string() +
                                  (problem.line ? ":" + std::to_string(problem.line) : "") +
                                  ": error: " + problem.what)
                << "\n";
    return 1;
  }

  std::error_code ec;
  std::filesystem::create_directories(outDir, ec);
  if (ec) {
    std::cerr << escapeControls(outDir.string()) << ": cannot be made: " << ec.message() << "\n";
    return 1;
  }
  std::vector<std::string> written = {std::string(kBookFileName)};
  writeWholeFile(outDir / kBookFileName, built.issue);
  if (!built.logo.empty()) {
    writeWholeFile(outDir / kTitleFileName, built.logo);
    written.emplace_back(kTitleFileName);
  }
  for (const auto& [name, bytes] : built.documents) {
    writeWholeFile(outDir / name, bytes);
    written.push_back(name);
  }
  for (const auto& failure : replaceManifest(outDir, written))
    std::cerr << escapeControls((outDir / failure).string()) << ": cannot be removed\n";

  // The check reads the built book as the reader does; each problem is told
  // at the source line that made it.
  // Errors and warnings in the order of their source lines; those no line
  // answers for first.
  std::vector<Problem> problems = checkBook(outDir);
  std::stable_sort(problems.begin(), problems.end(), [&](const Problem& a, const Problem& b) {
    return sourceLineOf(book, built.pageStarts, a.cause) <
           sourceLineOf(book, built.pageStarts, b.cause);
  });
  bool fails = false;
  for (const auto& problem : problems) {
    std::cerr << sourceProblemLine(source.string(), book, built.pageStarts, problem) << "\n";
    fails = fails || failsCheck(problem, strict);
  }
  return fails ? 1 : 0;
}

}  // namespace larder::booktool
