#include "base/replacing_file.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdlib>
#include <system_error>

namespace larder {

namespace {

// The mode a newly created file gets: rw for all, less the process's umask.
mode_t newFileMode() {
  mode_t mask = ::umask(0);
  ::umask(mask);
  return 0666 & ~mask;
}

}  // namespace

FileWriteError::FileWriteError(const std::filesystem::path& p, int err)
    : std::system_error(err, std::generic_category(), p.string() + ": cannot be written"),
      path(p) {}

ReplacingFile::ReplacingFile(std::filesystem::path target) : target_(std::move(target)) {
  // Built by appending: GCC 12 at -O3 takes the chain of + for an overlap.
  std::string leaf = ".";
  leaf += target_.filename().string();
  leaf += ".XXXXXX";
  temporary_ = (target_.parent_path() / leaf).string();
  fd_.reset(::mkstemp(temporary_.data()));
  if (!fd_) throw FileWriteError(target_, errno);
}

ReplacingFile::~ReplacingFile() {
  discard();
}

void ReplacingFile::discard() {
  if (!fd_) return;
  fd_.reset();
  ::unlink(temporary_.c_str());
}

void ReplacingFile::write(std::span<const std::uint8_t> bytes) {
  if (!fd_) throw FileWriteError(target_, EBADF);
  std::size_t done = 0;
  while (done < bytes.size()) {
    ssize_t n = ::write(fd_.get(), bytes.data() + done, bytes.size() - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      throw FileWriteError(target_, errno);
    }
    done += static_cast<std::size_t>(n);
  }
}

void ReplacingFile::write(std::string_view bytes) {
  write(std::span(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()));
}

void ReplacingFile::commit() {
  if (!fd_) throw FileWriteError(target_, EBADF);
  int err = 0;
  // A file system that cannot sync (EINVAL) keeps the file as it can.
  if (::fsync(fd_.get()) != 0 && errno != EINVAL) err = errno;
  if (err == 0) ::fchmod(fd_.get(), newFileMode());
  if (err == 0 && fd_.close() != 0) err = errno;
  if (err == 0 && ::rename(temporary_.c_str(), target_.c_str()) != 0) err = errno;
  if (err == 0) return;
  fd_.reset();
  ::unlink(temporary_.c_str());
  throw FileWriteError(target_, err);
}

void replaceFile(const std::filesystem::path& target, std::string_view bytes) {
  ReplacingFile file(target);
  file.write(bytes);
  file.commit();
}

}  // namespace larder
