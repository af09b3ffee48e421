// larder-book build SOURCE OUTDIR

#include <filesystem>
#include <iostream>

#include "check.h"
#include "commands.h"
#include "file_io.h"
#include "layout.h"
#include "source_parser.h"

namespace larder::booktool {

int runBuild(const Args& args) {
  if (wantsHelp(args, "build")) return 0;
  Args files = positional(args, 2, "build");
  const std::filesystem::path source = files[0], outDir = files[1];

  BuiltBook built;
  try {
    built = layOutBook(parseBookSource(readWholeFile(source), source.string()));
  } catch (const SourceError& e) {
    std::cerr << e.what() << "\n";
    return 1;
  } catch (const LayoutError& e) {
    std::cerr << source.string() << ": " << e.what() << "\n";
    return 1;
  }

  std::error_code ec;
  std::filesystem::create_directories(outDir, ec);
  if (ec) {
    std::cerr << outDir.string() << ": cannot be made: " << ec.message() << "\n";
    return 1;
  }
  writeWholeFile(outDir / kBookFileName, built.issue);
  if (!built.logo.empty()) writeWholeFile(outDir / kTitleFileName, built.logo);
  for (const auto& [name, bytes] : built.documents) writeWholeFile(outDir / name, bytes);

  auto problems = checkBook(outDir);
  for (const auto& problem : problems) std::cerr << problem.line() << "\n";
  return problems.empty() ? 0 : 1;
}

}  // namespace larder::booktool
