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
// The same with words before the program on its command line: "env" and
// variables, strace and its options (faults injected with -e inject=...).
// status is -1, or 128 and the number, when a signal ended it.
ProgramRun runProgramUnder(const std::vector<std::string>& before, const std::string& program,
                           const std::vector<std::string>& args);
// The words that run a program under strace (leak checks off, as they do
// not work under ptrace).
std::vector<std::string> underStrace(const std::vector<std::string>& straceOptions);
// The words that run a program with a full disk in `folder` (every write to
// a file in it fails with ENOSPC, or err), through tests/doubles/full_disk.
std::vector<std::string> withFullDisk(const std::filesystem::path& folder, int err = 0);

// The folder the build put the programs in.
std::filesystem::path binFolder();

// A file's bytes ("" when it cannot be read).
std::string fileBytes(const std::filesystem::path& path);

}  // namespace larder::testing
