#pragma once

#include <sys/inotify.h>
#include <unistd.h>

#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "base/unique_fd.h"

namespace larder::testing {

// The files and folders opened in the folders it watches, seen through
// inotify from outside the programs that open them: "NAME/FILE" for a file
// opened in NAME, "NAME/" for NAME opened (listed), when they are watched.
class OpenWatch {
 public:
  explicit OpenWatch(const std::vector<std::filesystem::path>& folders)
      : fd_(::inotify_init1(IN_NONBLOCK | IN_CLOEXEC)) {
    for (const std::filesystem::path& folder : folders)
      names_[::inotify_add_watch(fd_.get(), folder.c_str(), IN_OPEN)] = folder.filename().string();
  }
  std::multiset<std::string> opened() {
    std::multiset<std::string> seen;
    alignas(inotify_event) char buffer[64 * 1024];
    for (ssize_t n; (n = ::read(fd_.get(), buffer, sizeof buffer)) > 0;) {
      for (char* p = buffer; p < buffer + n;) {
        const auto* event = reinterpret_cast<const inotify_event*>(p);
        std::string folder = names_[event->wd];
        // A folder opened is told by its own watch, not its parent's.
        if (event->len == 0) {
          seen.insert(folder + "/");
        } else if ((event->mask & IN_ISDIR) == 0) {
          seen.insert(folder + "/" + event->name);
        }
        p += sizeof(inotify_event) + event->len;
      }
    }
    return seen;
  }

 private:
  UniqueFd fd_;
  std::map<int, std::string> names_;
};

}  // namespace larder::testing
