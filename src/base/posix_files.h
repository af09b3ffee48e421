#pragma once
// Files of a real folder, reached by DOS names.

#include <filesystem>

#include "base/files.h"

namespace larder {

class PosixFileSystem : public FileSystem {
 public:
  explicit PosixFileSystem(std::filesystem::path folder = ".");
  std::unique_ptr<InputFile> openInput(std::string_view dosName) override;
  std::unique_ptr<OutputFile> createOutput(std::string_view dosName) override;
  void remove(std::string_view dosName) override;
  bool exists(std::string_view dosName) override;
  const std::filesystem::path& folder() const { return folder_; }

 private:
  std::filesystem::path folder_;
};

// The regular file at the path, for reading (as openInput reads one): a
// FIFO or device cannot hold the program in open(), and anything that is no
// regular file is a bad file name (64). Throws BasicError.
std::unique_ptr<InputFile> openRegularFile(const std::filesystem::path& path);

// The DOS error number for a failed system call's errno.
int errorForErrno(int err, bool writing);

}  // namespace larder
