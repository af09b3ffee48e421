// larder-book dump DIR [-o FILE]

#include <iostream>

#include "base/dos_names.h"
#include "base/error.h"
#include "bookfile/book_folder.h"
#include "commands.h"
#include "dump.h"
#include "file_io.h"
#include "markup.h"
#include "source_writer.h"

namespace larder::booktool {

int runDump(const Args& args) {
  if (wantsHelp(args, "dump")) return 0;
  Args rest;
  std::string outFile;
  for (std::size_t i = 0; i < args.size(); ++i) {
    if (args[i] == "-o" || args[i] == "--output") {
      if (i + 1 >= args.size()) throw UsageError("dump: -o needs a file name");
      outFile = args[++i];
    } else {
      rest.push_back(args[i]);
    }
  }
  Args dir = positional(rest, 1, "dump");
  BookFolder folder(dir[0]);
  if (!outFile.empty() && refusesImageAsOutput(folder, outFile)) return 1;
  // A folder's own files are never written over, and one that is a link out
  // of the folder is refused; an image or archive holds no links.
  if (!folder.place.inVolume()) {
    if (!outFile.empty() && refusesBookFile(folder.dir.string(), outFile)) return 1;
    if (refusesLinkOut(folder.dir, "dump")) return 1;
  }
  std::optional<ReadBook> read = readBookForCommand(folder, Keeping::kWhole);
  if (!read) return 1;
  ReadBook& book = *read;
  std::vector<std::string> notes;
  std::string text =
      writeBookSource(dumpBook(folder, book, notes), "Source of the book in " + dir[0]);
  for (const auto& note : notes)
    std::cerr << escapeControls((folder.dir / kBookFileName).string() + ": " + note) << "\n";
  if (outFile.empty()) {
    std::cout << text;
  } else {
    writeWholeFile(outFile, text);
  }
  return 0;
}

}  // namespace larder::booktool
