/*
 * Turns one fuzz input into files and keys for a headless reader. Parts are cut from the input and
 * written to one scratch folder, on which a session then opens. That folder lasts the whole
 * process, so a target clears it before writing, or files of the previous input remain.
 */
#include "fuzz_support.h"

#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

namespace larder::fuzz {

// The last part keeps any further separators; missing parts come back empty, so with count 3 and
// one separator the third is "".
std::vector<std::string> splitParts(const std::uint8_t* data, std::size_t size, std::size_t count) {
  std::string_view input(reinterpret_cast<const char*>(data), size);
  std::vector<std::string> parts;
  while (parts.size() + 1 < count) {
    std::size_t at = input.find(kPartSeparator);
    if (at == std::string_view::npos) break;
    parts.emplace_back(input.substr(0, at));
    input.remove_prefix(at + kPartSeparator.size());
  }
  parts.emplace_back(input);
  parts.resize(count);
  return parts;
}

void checkFailed(const char* what, const char* file, int line) {
  std::fprintf(stderr, "%s:%d: property failed: %s\n", file, line, what);
  std::abort();
}

FuzzFolder::FuzzFolder() {
  std::string pattern = (std::filesystem::temp_directory_path() / "larder-fuzz.XXXXXX").string();
  // mkdtemp fills in the X's in place, so pattern then holds the real path.
  if (!::mkdtemp(pattern.data())) std::abort();
  path_ = pattern;
}

FuzzFolder::~FuzzFolder() {
  std::error_code ec;
  std::filesystem::remove_all(path_, ec);
}

void FuzzFolder::clear() const {
  for (const auto& entry : std::filesystem::directory_iterator(path_))
    std::filesystem::remove_all(entry.path());
}

bool FuzzFolder::write(std::string_view name, std::string_view bytes) const {
  // Joined to path_, an empty name would mean the folder itself.
  if (name.empty()) return true;
  std::ofstream out(path_ / name, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  // Closing flushes, so good() also reports a late write failure.
  out.close();
  return out.good();
}

std::string FuzzFolder::read(std::string_view name) const {
  std::ifstream in(path_ / name, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

FuzzFolder& folder() {
  static FuzzFolder one;
  return one;
}

// Bytes 0xFF 5 advance 500 ms; a final 0 or 0xFF is an ordinary key.
void scriptKeys(HeadlessBackend& backend, std::string_view bytes) {
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    auto b = static_cast<std::uint8_t>(bytes[i]);
    if (b == 0 && i + 1 < bytes.size()) {
      backend.key(extendedKey(static_cast<std::uint8_t>(bytes[++i])));
    } else if (b == 0xFF && i + 1 < bytes.size()) {
      backend.advance(std::chrono::milliseconds(100) * static_cast<std::uint8_t>(bytes[++i]));
    } else {
      backend.key(ordinaryKey(b));
    }
  }
}

Session::Session()
    : backend(folder().path()), console(backend, backend.faultyFiles(), backend), reader(console) {
  // A fixed time lets an input replay alike.
  backend.setWallClock(std::chrono::system_clock::time_point{} + std::chrono::hours(500000));
}

}  // namespace larder::fuzz
