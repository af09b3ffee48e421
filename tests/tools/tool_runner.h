#pragma once
// Runs the built larder-book (from the folder in LARDER_BIN) and captures
// what it writes and its exit status.

#include <filesystem>
#include <string>
#include <vector>

#include "support/program_run.h"

namespace larder::testing {

using ToolRun = ProgramRun;

inline ToolRun runTool(const std::vector<std::string>& args) {
  return runProgram("larder-book", args);
}

// The sample book's source.
std::filesystem::path sampleSource();

// Every file of a folder, name and bytes, for comparing two built books
// (the build's list of the files it wrote left out).
std::vector<std::pair<std::string, std::string>> folderFiles(const std::filesystem::path& dir);

}  // namespace larder::testing
