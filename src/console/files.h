#pragma once
// The file system as the console layer sees it: DOS names in the book's
// folder. Every failure throws BasicError with the DOS error number
// (53 missing, 64 bad name, 70 write-protected, 61 disk full, 57 I/O, 71 not
// ready).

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
  // Reads the folder only; never writes.
  virtual bool exists(std::string_view dosName) = 0;
};

}  // namespace larder
