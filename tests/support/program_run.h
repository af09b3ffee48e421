#pragma once
// Runs one of the built programs (larder, larder-book) from the folder that
// LARDER_BIN names, without a terminal: standard input from /dev/null,
// standard output and errors captured, with the exit status.

#include <filesystem>
#include <string>
#include <vector>

namespace larder::testing {

struct ProgramRun {
  int status = -1;  // -1 when the program did not exit by itself
  std::string out;
  std::string err;
};

ProgramRun runProgram(const std::string& program, const std::vector<std::string>& args);

// The folder the build put the programs in.
std::filesystem::path binFolder();

// A file's bytes ("" when it cannot be read).
std::string fileBytes(const std::filesystem::path& path);

}  // namespace larder::testing
