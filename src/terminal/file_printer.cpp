#include "terminal/file_printer.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <utility>

#include "base/error.h"
#include "base/unique_fd.h"
#include "terminal/lp_printer.h"

namespace larder {

namespace {

constexpr std::string_view kPrefix = "printout-";
constexpr std::string_view kSuffix = ".txt";

// The number of a printout's file name, or 0 for any other name.
long printoutNumber(std::string_view name) {
  if (!name.starts_with(kPrefix) || !name.ends_with(kSuffix)) return 0;
  std::string_view digits =
      name.substr(kPrefix.size(), name.size() - kPrefix.size() - kSuffix.size());
  if (digits.empty() || digits.size() > 9) return 0;
  long n = 0;
  for (char c : digits) {
    if (c < '0' || c > '9') return 0;
    n = n * 10 + (c - '0');
  }
  return n;
}

// The highest printout number in the folder (0 when there is none).
long highestPrintout(int folderFd) {
  UniqueFd fd(openat(folderFd, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (!fd) return 0;
  DIR* dir = fdopendir(fd.get());
  if (dir == nullptr) return 0;
  fd.release();  // the directory stream owns it now
  long highest = 0;
  while (dirent* entry = readdir(dir)) highest = std::max(highest, printoutNumber(entry->d_name));
  closedir(dir);
  return highest;
}

}  // namespace

std::string FilePrinter::fileName(long n) {
  char name[48];  // "printout-" and any long, ".txt"
  std::snprintf(name, sizeof name, "printout-%04ld.txt", n);
  return name;
}

FilePrinter::~FilePrinter() {
  cancelJob();
}

void FilePrinter::beginJob() {
  cancelJob();
  // The folder is opened afresh for each printout, so one made or mended
  // while the reader runs is found.
  folderFd_.reset(open(folder_.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (!folderFd_) {
    noteFailure(folder_.string() + ": " + std::strerror(errno));
    throw BasicError(kDeviceUnavailable);
  }
  // The next number after the highest there; a name taken meanwhile (by
  // another reader printing into the same folder) moves on to the next.
  long n = highestPrintout(folderFd_.get()) + 1;
  for (int tries = 0; tries < 1000; ++tries, ++n) {
    std::string name = fileName(n);
    UniqueFd fd(openat(folderFd_.get(), name.c_str(),
                       O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644));
    if (fd) {
      fileFd_ = std::move(fd);
      fileName_ = name;
      return;
    }
    if (errno != EEXIST) {
      noteFailure((folder_ / name).string() + ": " + std::strerror(errno));
      throw BasicError(kDeviceFault);
    }
  }
  noteFailure(folder_.string() + ": no free printout number");
  throw BasicError(kDeviceFault);
}

void FilePrinter::write(std::string_view bytes) {
  if (!fileFd_) return;
  std::string out = LpPrinter::jobBytes(bytes);
  std::string_view left = out;
  while (!left.empty()) {
    ssize_t n = ::write(fileFd_.get(), left.data(), left.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      noteFailure((folder_ / fileName_).string() + ": " +
                  (n < 0 ? std::strerror(errno) : "nothing could be written"));
      throw BasicError(kDeviceFault);
    }
    left.remove_prefix(static_cast<std::size_t>(n));
  }
}

void FilePrinter::endJob() {
  if (!fileFd_) return;
  std::string name = std::exchange(fileName_, {});
  if (fileFd_.close() != 0 && errno != EINTR) {
    noteFailure((folder_ / name).string() + ": " + std::strerror(errno));
    throw BasicError(kDeviceFault);
  }
}

void FilePrinter::cancelJob() {
  if (!fileFd_) return;
  fileFd_.reset();
  unlinkat(folderFd_.get(), fileName_.c_str(), 0);
  fileName_.clear();
}

}  // namespace larder
