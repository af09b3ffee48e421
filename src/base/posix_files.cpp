#include "base/posix_files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <string>

#include "base/dos_names.h"
#include "base/error.h"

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

[[noreturn]] void fail(bool writing) {
  throw BasicError(errorForErrno(errno, writing));
}

class PosixInput : public InputFile {
 public:
  explicit PosixInput(int fd) : fd_(fd) {}
  ~PosixInput() override { ::close(fd_); }
  std::int64_t length() override {
    struct stat st {};
    if (::fstat(fd_, &st) != 0) fail(false);
    return st.st_size;
  }
  std::size_t readAt(std::int64_t offset, std::span<std::uint8_t> into) override {
    std::size_t done = 0;
    while (done < into.size()) {
      ssize_t n = ::pread(fd_, into.data() + done, into.size() - done,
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
  int fd_;
};

// Writes go to a hidden temporary file beside the target, which commit
// renames over it, so that a failure part way never damages the old file.
class PosixOutput : public OutputFile {
 public:
  PosixOutput(std::filesystem::path target) : target_(std::move(target)) {
    // Built by appending: GCC 12 at -O3 takes the chain of + for an overlap.
    std::string leaf = ".";
    leaf += target_.filename().string();
    leaf += ".XXXXXX";
    temp_ = (target_.parent_path() / leaf).string();
    fd_ = ::mkstemp(temp_.data());
    if (fd_ < 0) fail(true);
  }
  ~PosixOutput() override {
    if (fd_ >= 0) {
      ::close(fd_);
      ::unlink(temp_.c_str());
    }
  }
  void write(std::span<const std::uint8_t> bytes) override {
    std::size_t done = 0;
    while (done < bytes.size()) {
      ssize_t n = ::write(fd_, bytes.data() + done, bytes.size() - done);
      if (n < 0) {
        if (errno == EINTR) continue;
        fail(true);
      }
      done += static_cast<std::size_t>(n);
    }
  }
  void commit() override {
    if (::fsync(fd_) != 0 && errno != EINVAL) fail(true);
    ::fchmod(fd_, 0644);
    if (::close(fd_) != 0) {
      fd_ = -1;
      ::unlink(temp_.c_str());
      fail(true);
    }
    fd_ = -1;
    if (::rename(temp_.c_str(), target_.c_str()) != 0) {
      int err = errno;
      ::unlink(temp_.c_str());
      throw BasicError(errorForErrno(err, true));
    }
  }

 private:
  std::filesystem::path target_;
  std::string temp_;
  int fd_ = -1;
};

}  // namespace

PosixFileSystem::PosixFileSystem(std::filesystem::path folder) : folder_(std::move(folder)) {}

std::unique_ptr<InputFile> PosixFileSystem::openInput(std::string_view dosName) {
  auto path = resolveDosName(folder_, dosName);
  // Opened without blocking, so that a FIFO or a device under the name
  // cannot hold the program in open(); only a regular file is read (a folder
  // and anything else is a bad file name), and then reads block as usual.
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) fail(false);
  struct stat st {};
  if (::fstat(fd, &st) != 0) {
    int err = errno;
    ::close(fd);
    throw BasicError(errorForErrno(err, false));
  }
  if (!S_ISREG(st.st_mode)) {
    ::close(fd);
    throw BasicError(kBadFileName);
  }
  int flags = ::fcntl(fd, F_GETFL);
  if (flags < 0 || ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) != 0) {
    int err = errno;
    ::close(fd);
    throw BasicError(errorForErrno(err, false));
  }
  return std::make_unique<PosixInput>(fd);
}

std::unique_ptr<OutputFile> PosixFileSystem::createOutput(std::string_view dosName) {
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
  if (errno == ENOENT || errno == ENOTDIR) return false;
  fail(false);
}

}  // namespace larder
