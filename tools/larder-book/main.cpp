// larder-book: looks into cookbook files from the shell, checks them, writes
// their source form and builds new ones.

#include <cstdio>
#include <exception>
#include <iostream>

#include "base/replacing_file.h"
#include "base/version.h"
#include "commands.h"
#include "markup.h"

namespace {

// Output goes through std::cout and std::printf in turn. The parts appear in order because the two
// are synchronised by default; turning that off would mix them up. The names are padded to eight
// columns so that the summaries line up.
void printHelp() {
  std::cout << "Usage: larder-book COMMAND [ARGUMENTS]\n"
               "Builds, checks and looks into the cookbook files that Larder reads\n"
               "(ISSUE, LOGO.2 and .DOC documents in one folder). Wherever a command\n"
               "takes a book's DIR, it also takes a diskette image or an archive holding\n"
               "one, or FILE/FOLDER for one of several in it, read in place.\n\nCommands:\n";
  for (const auto& command : larder::booktool::commands())
    std::printf("  %-8s %s\n", command.name, command.summary);
  std::cout << "\nOptions:\n  --help     show this help (or a command's, after its name)\n"
               "  --version  show the version and the licence\n\n"
               "Exit status: 0 done, 1 problems found (errors; warnings too with\n"
               "--strict), 2 a wrong command line.\n";
}

}  // namespace

int main(int argc, char** argv) {
  using namespace larder::booktool;
  Args args(argv + 1, argv + argc);
  // A build or an export that a signal ends leaves no temporary file.
  larder::removeTemporaryFilesOnEndingSignals();
  try {
    if (args.empty()) throw UsageError("no command given");
    if (args[0] == "--help" || args[0] == "-h") {
      printHelp();
      return 0;
    }
    if (args[0] == "--version") {
      std::cout << larder::versionNotice("larder-book");
      return 0;
    }
    // A command gets the arguments after its name, so "larder-book dump --help" hands runDump just
    // "--help" and the command answers for itself.
    for (const auto& command : commands()) {
      if (args[0] == command.name) return command.run(Args(args.begin() + 1, args.end()));
    }
    // Reached when no command matched; the dash merely decides the wording.
    if (args[0].starts_with("-")) throw UsageError("unknown option \"" + args[0] + "\"");
    throw UsageError("unknown command \"" + args[0] + "\"");
  } catch (const UsageError& e) {
    // This handler must come first: UsageError is also a std::exception, and the one below would
    // return 1 instead of 2. The message may quote the command line, so control characters are
    // escaped.
    std::cerr << "larder-book: " << escapeControls(e.what()) << " (see larder-book --help)\n";
    return 2;
  } catch (const std::exception& e) {
    std::cerr << "larder-book: " << escapeControls(e.what()) << "\n";
    return 1;
  }
}
