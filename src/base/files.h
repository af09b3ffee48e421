#pragma once
// The files of a book as the console layer sees them: DOS names in one
// flat place, wherever it is (a folder, and as well a diskette image or an
// archive: nothing here is tied to a POSIX folder). Every failure throws
// BasicError with the DOS error number (53 missing, 64 bad name, 70
// write-protected, 61 disk full, 57 I/O, 71 not ready).

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string_view>

namespace larder {

class InputFile {
 public:
  virtual ~InputFile() = default;
  virtual std::int64_t length() = 0;
  // Reads up to into.size() bytes at offset; returns how many there were
  // (fewer at the end of the file).
  virtual std::size_t readAt(std::int64_t offset, std::span<std::uint8_t> into) = 0;
};

// Bytes in memory read like an open file (a book built in a test, a page
// in a fuzz input). The bytes must outlive it.
class MemoryFile : public InputFile {
 public:
  explicit MemoryFile(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}
  explicit MemoryFile(std::string_view bytes)
      : bytes_(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()) {}
  std::int64_t length() override { return static_cast<std::int64_t>(bytes_.size()); }
  std::size_t readAt(std::int64_t offset, std::span<std::uint8_t> into) override {
    if (offset < 0 || static_cast<std::size_t>(offset) >= bytes_.size()) return 0;
    std::size_t n = std::min(into.size(), bytes_.size() - static_cast<std::size_t>(offset));
    std::copy_n(bytes_.begin() + static_cast<std::ptrdiff_t>(offset), n, into.begin());
    return n;
  }

 private:
  std::span<const std::uint8_t> bytes_;
};

class OutputFile {
 public:
  virtual ~OutputFile() = default;
  virtual void write(std::span<const std::uint8_t> bytes) = 0;
  // Makes the written file take the place of any earlier one in one step.
  // An output file destroyed without commit leaves the old file untouched.
  virtual void commit() = 0;
};

class FileSystem {
 public:
  virtual ~FileSystem() = default;
  virtual std::unique_ptr<InputFile> openInput(std::string_view dosName) = 0;
  virtual std::unique_ptr<OutputFile> createOutput(std::string_view dosName) = 0;
  virtual void remove(std::string_view dosName) = 0;
  // Looks only; never writes.
  virtual bool exists(std::string_view dosName) = 0;
};

// Files that can be read only (an image or an archive read in place): they
// are a write-protected disk, so writing or removing a file fails with 70
// as on a diskette with its tab set, which the reader already handles (a
// bookmark that cannot be left). A source implements the reading half.
class ReadOnlyFileSystem : public FileSystem {
 public:
  std::unique_ptr<OutputFile> createOutput(std::string_view dosName) final;
  void remove(std::string_view dosName) final;
};

}  // namespace larder
