// The reader in a terminal: larder [OPTIONS] [FOLDER] reads the book in the
// folder (the current one by default), or opens the shelf of the books in
// its sub-folders. What is wrong with the command line, the folder or the
// print folder is told before the terminal is taken; the terminal is given
// back before anything else is printed, so the error report of an ending by
// error and the reasons printouts failed follow on the normal screen, each
// as "larder: NAME: what is wrong".
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <memory>
#include <string>
#include <vector>

#include "base/error.h"
#include "base/posix_files.h"
#include "base/utf8.h"
#include "console/console.h"
#include "launch/command_line.h"
#include "launch/shelf.h"
#include "reader/startup.h"
#include "terminal/file_printer.h"
#include "terminal/lp_printer.h"
#include "terminal/terminal_backend.h"

namespace {

void say(const std::string& line) {
  std::fprintf(stderr, "larder: %s\n", line.c_str());
}

}  // namespace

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
      say(line.error + " (see larder --help)");
      return 2;
    case CommandLine::Action::kRead:
      break;
  }
  if (std::string problem = larder::pathProblem(line.folder); !problem.empty()) {
    say(problem);
    return 1;
  }
  // A folder without a book of its own is a shelf when books are below it.
  bool book = larder::holdsBook(line.folder);
  std::vector<larder::ShelfBook> shelf;
  if (!book) shelf = larder::findShelfBooks(line.folder);
  if (!book && shelf.empty()) {
    say(larder::noBookNote(line.folder));
    return 1;
  }
  if (!line.printTo.empty()) {
    std::string problem = larder::preparePrintFolder(line.printTo, std::getenv("HOME"));
    if (!problem.empty()) {
      say(problem + " (see larder --help)");
      return 2;
    }
  }
  if (!larder::onTerminal()) {
    say("needs a terminal on standard input and output");
    return 2;
  }
  // The console's three seams: the terminal, the folder's files (a shelf's
  // console hands each book its own), and lp or the printout folder.
  larder::PosixFileSystem files(line.folder);
  std::unique_ptr<larder::Printer> printer;
  larder::LpPrinter* lp = nullptr;
  if (line.printTo.empty()) {
    auto lpPrinter = std::make_unique<larder::LpPrinter>();
    lp = lpPrinter.get();
    printer = std::move(lpPrinter);
  } else {
    printer = std::make_unique<larder::FilePrinter>(line.printTo);
  }

  larder::ProgramEnd end;
  try {
    larder::TerminalBackend terminal(line.mouse);
    // Keys pressed while a printer line waits for lp are read as they come,
    // so that the look after the line knows when a lone Esc arrived.
    if (lp) lp->watchKeyboard(STDIN_FILENO, [&terminal] { terminal.readArrivedKeys(); });
    try {
      larder::Console console(terminal, files, *printer);
      end = shelf.empty() ? larder::runReader(console) : larder::runShelf(console, shelf);
    } catch (...) {
      terminal.restore();
      throw;
    }
    terminal.restore();
  } catch (const larder::LeftAtSizeNotice&) {
    return 0;
  } catch (const larder::NoUsableTerminal& e) {
    say(e.what());
    return 2;
  } catch (const std::exception& e) {
    say(e.what());
    return 1;
  }
  if (!end.report.empty()) {
    std::fprintf(stderr, "%s\n", end.report.c_str());
    if (end.status == 0) end.status = 1;
    // Where the error came: the file, and the record last read from it.
    if (!end.file.empty()) {
      std::string place =
          larder::shownText(line.folder == "." ? end.file : (line.folder / end.file).string());
      if (end.record > 0) place += ": record " + std::to_string(end.record);
      say(place + ": " + end.report);
    }
  }
  for (const std::string& failure : printer->failures()) say("printing failed: " + failure);
  return end.status;
}
