#include "tool_runner.h"

#include <sys/wait.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "support/scenario.h"

namespace larder::testing {

namespace {

std::string quoteForShell(const std::string& s) {
  std::string out = "'";
  for (char c : s) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return out + "'";
}

std::string slurp(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

}  // namespace

std::filesystem::path binFolder() {
  const char* bin = std::getenv("LARDER_BIN");
  if (!bin) throw std::runtime_error("LARDER_BIN is not set");
  return bin;
}

std::filesystem::path sampleSource() {
  return std::filesystem::path(__FILE__).parent_path() / "../../books/sample/cookbook.book";
}

ToolRun runTool(const std::vector<std::string>& args) {
  TempDir capture;
  std::string command = quoteForShell((binFolder() / "larder-book").string());
  for (const auto& arg : args) command += " " + quoteForShell(arg);
  command += " >" + quoteForShell((capture.path() / "out").string()) + " 2>" +
             quoteForShell((capture.path() / "err").string());
  int raw = std::system(command.c_str());
  ToolRun run;
  run.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  run.out = slurp(capture.path() / "out");
  run.err = slurp(capture.path() / "err");
  return run;
}

std::vector<std::pair<std::string, std::string>> folderFiles(const std::filesystem::path& dir) {
  std::vector<std::pair<std::string, std::string>> files;
  for (const auto& entry : std::filesystem::directory_iterator(dir))
    if (entry.path().filename() != ".larder-book-files")
      files.emplace_back(entry.path().filename().string(), slurp(entry.path()));
  std::sort(files.begin(), files.end());
  return files;
}

}  // namespace larder::testing
