// The reader in a terminal: larder [OPTIONS] [FOLDER] reads the book in the
// folder (the current one by default), or opens the shelf of the books in
// its sub-folders and in the images and archives there; larder [OPTIONS]
// FILE reads the book in a diskette image or archive, or the shelf of its
// books. What is wrong with the command line, the folder or the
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
#include "launch/state_bookmark.h"
#include "reader/startup.h"
#include "terminal/file_printer.h"
#include "terminal/lp_printer.h"
#include "terminal/terminal_backend.h"
#include "volumes/book_places.h"
#include "volumes/book_volume.h"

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
  // A folder without a book of its own is a shelf when books are below it;
  // an image or archive is its one book, or the shelf of its books.
  std::vector<larder::ShelfBook> shelf;
  std::string heading(larder::kShelfHeading);
  std::unique_ptr<larder::FileSystem> files;
  std::filesystem::path bookPath = line.folder;  // for the place of an error
  if (larder::isVolumeFile(line.folder)) {
    std::string shown = larder::shownText(line.folder.string());
    std::vector<larder::BookPlace> books;
    try {
      books = larder::volumeBooks(line.folder);
    } catch (const larder::VolumeError& e) {
      say(shown + ": " + e.what());
      return 1;
    }
    if (books.empty()) {
      say(shown + ": holds no book (no " + std::string(larder::kBookFileName) +
          " in it or in a folder in it)");
      return 1;
    }
    if (books.size() == 1) {
      files = larder::readerFiles(books.front());
      bookPath = books.front().shown();
    } else {
      for (const larder::BookPlace& place : books) shelf.push_back(larder::shelfBookOf(place));
      heading = larder::screenFileName(line.folder.filename().string());
    }
  } else {
    if (std::string problem = larder::pathProblem(line.folder); !problem.empty()) {
      say(problem);
      return 1;
    }
    bool book = larder::holdsBook(line.folder);
    if (!book) shelf = larder::findShelfBooks(line.folder);
    if (!book && shelf.empty()) {
      say(larder::noBookNote(line.folder));
      return 1;
    }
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
  // The console's three seams: the terminal, the book's files (a shelf's
  // console hands each book its own), and lp or the printout folder.
  if (!files) files = std::make_unique<larder::PosixFileSystem>(line.folder);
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
      larder::Console console(terminal, *files, *printer);
      end = shelf.empty() ? larder::runReader(console) : larder::runShelf(console, shelf, heading);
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
          larder::shownText(bookPath == "." ? end.file : (bookPath / end.file).string());
      if (end.record > 0) place += ": record " + std::to_string(end.record);
      say(place + ": " + end.report);
    }
  }
  for (const std::string& failure : printer->failures()) say("printing failed: " + failure);
  return end.status;
}
