// The reader in a terminal: larder [OPTIONS] [FOLDER] reads the book in the
// folder (the current one by default), or opens the shelf of the books in
// its sub-folders. The terminal is given back before anything is printed;
// the error report of an ending by error follows on the normal screen.
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <memory>
#include <string>
#include <vector>

#include "base/error.h"
#include "base/posix_files.h"
#include "console/console.h"
#include "launch/command_line.h"
#include "launch/shelf.h"
#include "reader/startup.h"
#include "terminal/file_printer.h"
#include "terminal/lp_printer.h"
#include "terminal/terminal_backend.h"

int main(int argc, char** argv) {
  using larder::CommandLine;
  CommandLine line =
      larder::parseCommandLine(std::vector<std::string>(argv + 1, argv + argc),
                               std::getenv("LARDER_PRINT_TO"), std::getenv("LARDER_MOUSE"));
  switch (line.action) {
    case CommandLine::Action::kHelp:
      std::fputs(larder::helpText().c_str(), stdout);
      return 0;
    case CommandLine::Action::kVersion:
      std::fputs(larder::versionText().c_str(), stdout);
      return 0;
    case CommandLine::Action::kUsageError:
      std::fprintf(stderr, "larder: %s (see larder --help)\n", line.error.c_str());
      return 2;
    case CommandLine::Action::kRead:
      break;
  }
  if (!larder::onTerminal()) {
    std::fputs("larder: needs a terminal on standard input and output\n", stderr);
    return 2;
  }
  // A folder without a book of its own is a shelf when books are below it.
  bool book = larder::holdsBook(line.folder);
  std::vector<larder::ShelfBook> shelf;
  if (!book) shelf = larder::findShelfBooks(line.folder);
  // The console's three seams: the terminal, the folder's files (a shelf's
  // console hands each book its own), and lp or the printout folder.
  larder::PosixFileSystem files(line.folder);
  std::unique_ptr<larder::Printer> printer;
  if (line.printTo.empty()) {
    printer = std::make_unique<larder::LpPrinter>();
  } else {
    printer = std::make_unique<larder::FilePrinter>(line.printTo);
  }

  larder::ProgramEnd end;
  try {
    larder::TerminalBackend terminal(line.mouse);
    try {
      larder::Console console(terminal, files, *printer);
      end = shelf.empty() ? larder::runReader(console) : larder::runShelf(console, shelf);
    } catch (...) {
      terminal.restore();
      throw;
    }
    terminal.restore();
  } catch (const std::exception& e) {
    std::fprintf(stderr, "larder: %s\n", e.what());
    return 1;
  }
  if (!end.report.empty()) {
    std::fprintf(stderr, "%s\n", end.report.c_str());
    if (end.status == 0) end.status = 1;
    if (shelf.empty() && end.report == larder::errorText(larder::kFileNotFound) &&
        !larder::holdsBook(line.folder))
      std::fprintf(stderr, "%s\n", larder::noBookNote(line.folder).c_str());
  }
  return end.status;
}
