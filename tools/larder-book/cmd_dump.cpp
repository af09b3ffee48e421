// larder-book dump DIR [-o FILE]

#include <iostream>

#include "base/dos_names.h"
#include "base/error.h"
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
  // The book's own files are copied into the source; one that is a link out
  // of the folder is refused, as a document that is one is left out.
  for (std::string_view name : {kBookFileName, kTitleFileName}) {
    if (folder.place.inVolume()) break;  // an image or archive holds no links
    std::filesystem::path path = resolveDosName(folder.dir, name);
    std::error_code ec;
    if (std::filesystem::is_symlink(path, ec) && !leadsInsideFolder(folder.dir, path)) {
      std::cerr << path.string()
                << ": is a link to a file outside the book's folder; dump copies none\n";
      return 1;
    }
  }
  if (!outFile.empty() && refusesImageAsOutput(folder, outFile)) return 1;
  std::optional<ReadBook> read = readBookForCommand(folder);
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
