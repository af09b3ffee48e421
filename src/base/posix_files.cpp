/*
 * Carries out the file operations of a book on a real folder. PosixFileSystem resolves each DOS
 * name to a path, then hands reading to PosixInput and writing to PosixOutput, which wraps a
 * ReplacingFile. Failures come out as BasicError: system calls made here go through fail, while
 * system_error exceptions from the ReplacingFile are translated by their code.
 */
#include "base/posix_files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string>
#include <system_error>
#include <utility>

#include "base/dos_names.h"
#include "base/error.h"
#include "base/replacing_file.h"
#include "base/unique_fd.h"

namespace larder {

int errorForErrno(int err, bool writing) {
  switch (err) {
    case ENOENT:
    case ENOTDIR:
      return kFileNotFound;
    case EROFS:
      return kDiskWriteProtect;
    case EACCES:
    case EPERM:
      // A refused write reads as a write-protected disk, a refused read as an access error.
      return writing ? kDiskWriteProtect : kPathFileAccessError;
    case ENOSPC:
    case EDQUOT:
      return kDiskFull;
    case ENAMETOOLONG:
    case EISDIR:
    case EINVAL:
      return kBadFileName;
    case ENXIO:
    case ENODEV:
      return kDiskNotReady;
    default:
      return kDeviceIOError;
  }
}

namespace {

// Reads errno, so it must be called straight after the failed call, before anything else can
// change it.
[[noreturn]] void fail(bool writing) {
  throw BasicError(errorForErrno(errno, writing));
}

class PosixInput : public InputFile {
 public:
  explicit PosixInput(UniqueFd fd) : fd_(std::move(fd)) {}
  std::int64_t length() override {
    struct stat st {};
    if (::fstat(fd_.get(), &st) != 0) fail(false);
    return st.st_size;
  }
  // pread may give fewer bytes than asked, so the loop goes on until the buffer is full or the
  // file ends. Each call names its own offset, so no file position is kept between reads.
  std::size_t readAt(std::int64_t offset, std::span<std::uint8_t> into) override {
    std::size_t done = 0;
    while (done < into.size()) {
      ssize_t n = ::pread(fd_.get(), into.data() + done, into.size() - done,
                          static_cast<off_t>(offset) + static_cast<off_t>(done));
      if (n < 0) {
        if (errno == EINTR) continue;
        fail(false);
      }
      if (n == 0) break;
      done += static_cast<std::size_t>(n);
    }
    return done;
  }

 private:
  UniqueFd fd_;
};

// A written file replaces the old one only at commit, so that a failure
// part way never damages it.
class PosixOutput : public OutputFile {
 public:
  // The try covers the initializer list, since building file_ opens the temporary file and can
  // throw.
  explicit PosixOutput(const std::filesystem::path& target) try : file_(target) {
  } catch (const std::system_error& e) {
    throw BasicError(errorForErrno(e.code().value(), true));
  }
  void write(std::span<const std::uint8_t> bytes) override {
    try {
      file_.write(bytes);
    } catch (const std::system_error& e) {
      throw BasicError(errorForErrno(e.code().value(), true));
    }
  }
  void commit() override {
    try {
      file_.commit();
    } catch (const std::system_error& e) {
      throw BasicError(errorForErrno(e.code().value(), true));
    }
  }

 private:
  ReplacingFile file_;
};

}  // namespace

PosixFileSystem::PosixFileSystem(std::filesystem::path folder) : folder_(std::move(folder)) {}

std::unique_ptr<InputFile> PosixFileSystem::openInput(std::string_view dosName) {
  return openRegularFile(resolveDosName(folder_, dosName));
}

std::unique_ptr<InputFile> openRegularFile(const std::filesystem::path& path) {
  // Opened without blocking, so that a FIFO or a device under the name
  // cannot hold the program in open(); only a regular file is read (a folder
  // and anything else is a bad file name), and then reads block as usual.
  UniqueFd fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
  if (!fd) fail(false);
  struct stat st {};
  // Asks about the open descriptor, not the path, so the file checked is the file read.
  if (::fstat(fd.get(), &st) != 0) fail(false);
  if (!S_ISREG(st.st_mode)) throw BasicError(kBadFileName);
  int flags = ::fcntl(fd.get(), F_GETFL);
  if (flags < 0 || ::fcntl(fd.get(), F_SETFL, flags & ~O_NONBLOCK) != 0) fail(false);
  return std::make_unique<PosixInput>(std::move(fd));
}

std::unique_ptr<OutputFile> PosixFileSystem::createOutput(std::string_view dosName) {
  // An existing entry keeps its spelling: writing NOTES.DOC replaces notes.doc when only that is
  // there.
  return std::make_unique<PosixOutput>(resolveDosName(folder_, dosName));
}

void PosixFileSystem::remove(std::string_view dosName) {
  auto path = resolveDosName(folder_, dosName);
  if (::unlink(path.c_str()) != 0) fail(true);
}

bool PosixFileSystem::exists(std::string_view dosName) {
  auto path = resolveDosName(folder_, dosName);
  struct stat st {};
  if (::stat(path.c_str(), &st) == 0) return true;
  // Only a missing file or folder gives false; other failures throw, as does a bad name.
  if (errno == ENOENT || errno == ENOTDIR) return false;
  fail(false);
}

}  // namespace larder
