#pragma once
// What the fuzz targets share: an input cut into parts, a folder of files
// for the headless back end, a key script read from bytes, and the check
// that stops a run when a property fails.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "console/console.h"
#include "headless/headless_backend.h"
#include "state/reader_state.h"

namespace larder::fuzz {

// The parts of an input are separated by this line, so that a seed is the
// files it holds joined with it (fuzz/make_seeds writes them so). Missing
// parts are empty.
inline constexpr std::string_view kPartSeparator = "\n--part--\n";
std::vector<std::string> splitParts(const std::uint8_t* data, std::size_t size, std::size_t count);

// A property that must hold: when it does not, the run stops with the text,
// and libFuzzer keeps the input.
#define FUZZ_CHECK(condition)                                                      \
  do {                                                                             \
    if (!(condition)) ::larder::fuzz::checkFailed(#condition, __FILE__, __LINE__); \
  } while (0)
[[noreturn]] void checkFailed(const char* what, const char* file, int line);

// One folder for the process, emptied for each input.
class FuzzFolder {
 public:
  FuzzFolder();
  ~FuzzFolder();
  const std::filesystem::path& path() const { return path_; }
  void clear() const;
  // Writes a file; an empty name writes nothing. False when the file could
  // not be written (a name the file system refuses, as one too long).
  bool write(std::string_view name, std::string_view bytes) const;
  std::string read(std::string_view name) const;

 private:
  std::filesystem::path path_;
};
FuzzFolder& folder();

// Keys from bytes, one key a byte: 0 makes the next byte the scan code of an
// extended key, 0xFF lets the next byte's tenths of a second pass while
// the reader waits; every other byte is that character.
void scriptKeys(HeadlessBackend& backend, std::string_view bytes);

// The headless reader on the process's folder, as a test sets it up.
struct Session {
  Session();
  HeadlessBackend backend;
  Console console;
  Reader reader;
};

}  // namespace larder::fuzz
