#pragma once
// The reader's command line, GNU style: larder [OPTIONS] [FOLDER].

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace larder {

struct CommandLine {
  enum class Action { kRead, kHelp, kVersion, kUsageError };
  Action action = Action::kRead;
  std::filesystem::path folder = ".";  // the book's folder, or a shelf's
  std::filesystem::path printTo;       // printouts into files here; empty: lp
  bool mouse = false;                  // the terminal reports the mouse (clicks, wheel)
  std::string error;                   // for a usage error: one line, no program name
};

// Reads the arguments (without the program's name). printToVariable is
// LARDER_PRINT_TO, which --print-to overrides; null or empty: not set.
// mouseVariable is LARDER_MOUSE: "1" turns the mouse on, as --mouse does.
CommandLine parseCommandLine(const std::vector<std::string>& args, const char* printToVariable,
                             const char* mouseVariable = nullptr);

std::string helpText();
std::string versionText();

// The name of a path as messages show it: as given, control characters
// escaped; the current folder "." by its full path.
std::string shownPath(const std::filesystem::path& path);

// What is wrong with the path to read, as "NAME: what is wrong" (the
// program's name not included), found before the terminal is needed; empty
// when it is a folder the reader can open. A book folder with an ISSUE
// that is no file is wrong; a folder without a book is left to
// noBookNote, as it may be a shelf.
std::string pathProblem(const std::filesystem::path& path);

// What a path that is neither a book folder nor a folder of books is told:
// the one place the kinds of book a path may be are named.
std::string notABookText();

// "NAME: no book here: ..." for a folder with no book and no books in the
// folders below it; it points at the help.
std::string noBookNote(const std::filesystem::path& folder);

// True when the folder holds the book file.
bool holdsBook(const std::filesystem::path& folder);

// Makes the print folder ready: "~" or "~/" at its start is the home
// folder (home: HOME; null or empty leaves it as it is), a missing folder
// is made with its parents, and it must be a folder the reader can write.
// Returns what is wrong as "NAME: what is wrong", or empty.
std::string preparePrintFolder(std::filesystem::path& folder, const char* home);

}  // namespace larder
