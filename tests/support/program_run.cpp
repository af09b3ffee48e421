/*
 * Runs a built program through the shell and collects its exit status and both outputs. runProgram
 * and runProgramUnder build a quoted command line and leave the rest to runCommand; underStrace
 * and withFullDisk only make the leading words that runProgramUnder takes.
 */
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
  // A single quote cannot stand inside single quotes, so it closes them, adds an escaped quote and
  // opens them again: it's becomes 'it'\''s'.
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
  // An empty file and one that cannot be opened both give "".
  s << in.rdbuf();
  return s.str();
}

namespace {

// command must come already quoted; only args are quoted here. The captured files go with the
// TempDir on return, so they are read before that.
ProgramRun runCommand(std::string command, const std::vector<std::string>& args) {
  TempDir capture;
  for (const auto& arg : args) command += " " + quoteForShell(arg);
  command += " </dev/null >" + quoteForShell((capture.path() / "out").string()) + " 2>" +
             quoteForShell((capture.path() / "err").string());
  int raw = std::system(command.c_str());
  ProgramRun run;
  // This is the shell's status: a program ended by signal 11 gives 139 when the shell reports it,
  // or -1 when the shell had replaced itself with the program.
  run.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  run.out = fileBytes(capture.path() / "out");
  run.err = fileBytes(capture.path() / "err");
  return run;
}

}  // namespace

ProgramRun runProgram(const std::string& program, const std::vector<std::string>& args) {
  return runCommand(quoteForShell((binFolder() / program).string()), args);
}

ProgramRun runProgramUnder(const std::vector<std::string>& before, const std::string& program,
                           const std::vector<std::string>& args) {
  std::string command;
  // A quoted NAME=value is no assignment to the shell, which is why words that set variables must
  // start with "env".
  for (const auto& word : before) command += quoteForShell(word) + " ";
  return runCommand(command + quoteForShell((binFolder() / program).string()), args);
}

std::vector<std::string> underStrace(const std::vector<std::string>& straceOptions) {
  // The trace goes to /dev/null, as it would otherwise mix with the program's captured errors.
  std::vector<std::string> words = {
      "env", "ASAN_OPTIONS=detect_leaks=0", "strace", "-qq", "-o", "/dev/null"};
  words.insert(words.end(), straceOptions.begin(), straceOptions.end());
  return words;
}

std::vector<std::string> withFullDisk(const std::filesystem::path& folder, int err) {
  // The preloaded library comes before the sanitizer's runtime, which the
  // sanitizer allows when told.
  std::vector<std::string> words = {
      "env", "LD_PRELOAD=" + (binFolder() / "full_disk.so").string(),
      "ASAN_OPTIONS=verify_asan_link_order=0",
      "LARDER_FULL_DISK=" + std::filesystem::absolute(folder).lexically_normal().string()};
  if (err != 0) words.push_back("LARDER_FULL_DISK_ERRNO=" + std::to_string(err));
  return words;
}

}  // namespace larder::testing
