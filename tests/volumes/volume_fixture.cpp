/*
 * Makes and checks the disks that the volume tests read. Commands go through the system's shell,
 * so paths are quoted first, and images are read and written whole as byte vectors. The sample
 * book's own files are the measure: a volume is right when each of them reads back equal. A
 * failing command or an image that does not open is turned into something a test can report.
 */
#include "volume_fixture.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <stdexcept>

#include "base/files.h"
#include "support/program_run.h"
#include "volumes/book_volume.h"

namespace larder::testing {

std::filesystem::path sampleBook() {
  return binFolder().parent_path() / "sample";
}

std::vector<std::string> sampleFiles() {
  return {"ISSUE", "LOGO.2", "MEASURES.DOC", "STORE.DOC"};
}

std::string shellQuoted(const std::filesystem::path& path) {
  std::string out = "'";
  // A quote cannot be escaped inside single quotes, so it closes them, adds an escaped quote and
  // opens them again: it's becomes 'it'\''s'.
  for (char c : path.string()) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return out + "'";
}

void shell(const std::string& command) {
  int status = std::system(command.c_str());
  if (status != 0) {
    ADD_FAILURE() << "failed: " << command;
    // ADD_FAILURE alone would let the test go on with a disk that was not made.
    throw std::runtime_error("command failed: " + command);
  }
}

// A file that cannot be opened gives an empty vector, not an error.
std::vector<std::uint8_t> readBytes(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void writeBytes(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()),
            static_cast<std::streamsize>(bytes.size()));
}

void expectSampleBook(Volume& volume, const Volume::Node& folder) {
  std::unique_ptr<FileSystem> files = volume.files(folder);
  for (const std::string& name : sampleFiles()) {
    std::vector<std::uint8_t> want = readBytes(sampleBook() / name);
    // ASSERT leaves only this function; the calling test goes on.
    ASSERT_TRUE(files->exists(name)) << name;
    std::unique_ptr<InputFile> file = files->openInput(name);
    ASSERT_EQ(file->length(), static_cast<std::int64_t>(want.size())) << name;
    std::vector<std::uint8_t> got(want.size() + 10);
    // Read in pieces that cross cluster and chunk boundaries, last first.
    std::size_t piece = 700;
    for (std::size_t at = (want.size() / piece) * piece;; at -= piece) {
      std::size_t n = std::min(piece, want.size() - at);
      EXPECT_EQ(file->readAt(static_cast<std::int64_t>(at), std::span(got).subspan(at, piece)), n);
      // The offset is unsigned, so the loop must stop at 0 before another piece is subtracted.
      if (at == 0) break;
    }
    got.resize(want.size());
    EXPECT_TRUE(got == want) << name << " differs";
  }
}

std::string volumeError(const std::filesystem::path& file) {
  try {
    openVolume(file);
  } catch (const VolumeError& e) {
    return e.what();
  }
  return "";
}

}  // namespace larder::testing
