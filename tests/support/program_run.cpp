#include "support/program_run.h"

#include <sys/wait.h>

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

}  // namespace

std::filesystem::path binFolder() {
  const char* bin = std::getenv("LARDER_BIN");
  if (!bin) throw std::runtime_error("LARDER_BIN is not set");
  return bin;
}

std::string fileBytes(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

ProgramRun runProgram(const std::string& program, const std::vector<std::string>& args) {
  TempDir capture;
  std::string command = quoteForShell((binFolder() / program).string());
  for (const auto& arg : args) command += " " + quoteForShell(arg);
  command += " </dev/null >" + quoteForShell((capture.path() / "out").string()) + " 2>" +
             quoteForShell((capture.path() / "err").string());
  int raw = std::system(command.c_str());
  ProgramRun run;
  run.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  run.out = fileBytes(capture.path() / "out");
  run.err = fileBytes(capture.path() / "err");
  return run;
}

}  // namespace larder::testing
