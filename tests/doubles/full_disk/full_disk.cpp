// A full disk for one folder, as a preloaded library (LD_PRELOAD): every
// write to a file in the folder that LARDER_FULL_DISK names fails with
// ENOSPC (or the errno that LARDER_FULL_DISK_ERRNO gives); everything else
// is written as usual. For tests of what a program says and leaves behind
// on a full disk, without mounting one.

#include <dlfcn.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

using WriteFn = ssize_t (*)(int, const void*, size_t);

bool onFullDisk(int fd) {
  const char* folder = std::getenv("LARDER_FULL_DISK");
  if (folder == nullptr || *folder == '\0') return false;
  char link[64];
  std::snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
  char path[4096];
  ssize_t n = readlink(link, path, sizeof path - 1);
  if (n <= 0) return false;
  path[n] = '\0';
  std::size_t length = std::strlen(folder);
  return std::strncmp(path, folder, length) == 0 && path[length] == '/';
}

}  // namespace

extern "C" ssize_t write(int fd, const void* bytes, size_t count) {
  static WriteFn next = reinterpret_cast<WriteFn>(dlsym(RTLD_NEXT, "write"));
  if (count > 0 && onFullDisk(fd)) {
    const char* err = std::getenv("LARDER_FULL_DISK_ERRNO");
    errno = err != nullptr ? std::atoi(err) : ENOSPC;
    return -1;
  }
  return next(fd, bytes, count);
}
