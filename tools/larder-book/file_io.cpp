#include "file_io.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace larder::booktool {

std::string readWholeFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw std::runtime_error(path.string() + ": cannot be read: " + std::strerror(errno));
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

namespace {

// The mode a newly created file gets: rw for all, less the process's umask.
mode_t newFileMode() {
  mode_t mask = ::umask(0);
  ::umask(mask);
  return 0666 & ~mask;
}

}  // namespace

void writeWholeFile(const std::filesystem::path& path, std::string_view bytes) {
  auto failed = [&](int err) {
    return std::runtime_error(path.string() + ": cannot be written: " + std::strerror(err));
  };
  // The temporary file is made anew (mkstemp opens with O_EXCL), so a link
  // lying in wait under any name is never written through; the rename then
  // replaces whatever entry has the name, a link included, not its target.
  std::string leaf = ".";
  leaf += path.filename().string();
  leaf += ".XXXXXX";
  std::string temporary = (path.parent_path() / leaf).string();
  int fd = ::mkstemp(temporary.data());
  if (fd < 0) throw failed(errno);
  std::size_t done = 0;
  while (done < bytes.size()) {
    ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      int err = errno;
      ::close(fd);
      ::unlink(temporary.c_str());
      throw failed(err);
    }
    done += static_cast<std::size_t>(n);
  }
  ::fchmod(fd, newFileMode());
  if (::close(fd) != 0 || ::rename(temporary.c_str(), path.c_str()) != 0) {
    int err = errno;
    ::unlink(temporary.c_str());
    throw failed(err);
  }
}

}  // namespace larder::booktool
