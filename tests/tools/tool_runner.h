#pragma once
// Runs the built larder-book (from the folder in LARDER_BIN) and captures
// what it writes and its exit status.

#include <filesystem>
#include <string>
#include <vector>

namespace larder::testing {

struct ToolRun {
  int status = -1;
  std::string out;
  std::string err;
};

ToolRun runTool(const std::vector<std::string>& args);

// The folder the build put the binaries in, and the sample book's source.
std::filesystem::path binFolder();
std::filesystem::path sampleSource();

// Every file of a folder, name and bytes, for comparing two built books
// (the build's list of the files it wrote left out).
std::vector<std::pair<std::string, std::string>> folderFiles(const std::filesystem::path& dir);

}  // namespace larder::testing
