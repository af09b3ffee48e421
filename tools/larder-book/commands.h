#pragma once
// The commands of larder-book. Each takes its arguments (after the command
// name) and returns the exit status: 0 done, 1 the book has problems.
// A wrong command line throws UsageError (exit status 2).

#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

namespace larder::booktool {

struct UsageError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

using Args = std::vector<std::string>;

struct Command {
  const char* name;
  const char* summary;
  const char* help;  // the text of "larder-book COMMAND --help"
  int (*run)(const Args& args);
};

int runBuild(const Args& args);
int runCheck(const Args& args);
int runDump(const Args& args);
int runExport(const Args& args);
int runPages(const Args& args);
int runSearch(const Args& args);

const std::vector<Command>& commands();

// Says on stderr that the output is one of the book's own files (ISSUE,
// LOGO.2, a document), which no command writes over, and gives true; false
// when it is none of them.
bool refusesBookFile(const std::string& book, const std::string& output);
// Says on stderr that ISSUE or LOGO.2 is a link to a file outside the
// book's folder, whose bytes a command that copies the book out (dump,
// export) does not copy, and gives true; false when neither is.
bool refusesLinkOut(const std::filesystem::path& book, const char* commandName);

// Splits off --help; returns true when it was asked for (the help is printed).
bool wantsHelp(const Args& args, const char* commandName);
// The positional arguments, refusing unknown options; throws UsageError.
Args positional(const Args& args, std::size_t count, const char* commandName,
                const std::vector<std::string>& flags = {});

}  // namespace larder::booktool
