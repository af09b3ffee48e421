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

// The line that follows the report "File not found" when the folder holds
// no book: it names the folder and points at the help.
std::string noBookNote(const std::filesystem::path& folder);

// True when the folder holds the book file.
bool holdsBook(const std::filesystem::path& folder);

}  // namespace larder
