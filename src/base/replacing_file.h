#pragma once
// Writing a file so that it takes the place of any earlier file of its name
// in one step: the bytes go to a new hidden temporary file beside it
// (.NAME.XXXXXX), which is made anew (never through a link lying in wait)
// and renamed over the name once it is whole and on the disk. The rename
// replaces whatever entry has the name, a link included, not its target. A
// failure part way, or a file never committed, leaves the old file as it
// was and no temporary file behind.
//
// Failures throw FileWriteError: the file's name and the errno of the
// failed call.
//
// A signal that ends the program must not leave the temporary file behind:
// its path is recorded before the file is made and forgotten once it is
// renamed or removed, and removeTemporaryFilesNow, which a handler of an
// ending signal calls, only unlinks the recorded paths.

#include <cstdint>
#include <deque>
#include <filesystem>
#include <span>
#include <string>
#include <string_view>
#include <system_error>

#include "base/unique_fd.h"

namespace larder {

// A file that cannot be written: what() names it with the system's reason,
// "PATH: cannot be written: No space left on device"; code() is the errno.
struct FileWriteError : std::system_error {
  FileWriteError(const std::filesystem::path& path, int err);
  std::filesystem::path path;
};

class ReplacingFile {
 public:
  explicit ReplacingFile(std::filesystem::path target);
  // Without a commit the temporary file goes and the old file stays.
  ~ReplacingFile();
  ReplacingFile(const ReplacingFile&) = delete;
  ReplacingFile& operator=(const ReplacingFile&) = delete;

  void write(std::span<const std::uint8_t> bytes);
  void write(std::string_view bytes);
  // Puts the file on the disk with the mode of a new file (0666 less the
  // umask) and gives it the target's name. Once only; after a failure the
  // file is gone.
  void commit();

 private:
  friend class ReplacingFiles;
  void discard();
  // Starts putting the bytes on the disk without waiting for them.
  void startSync();

  std::filesystem::path target_;
  std::string temporary_;
  UniqueFd fd_;
  int slot_ = -1;  // where temporary_ is recorded for a signal handler
};

// Many files written one after another, each through a ReplacingFile, and
// committed in groups: the bytes of a whole group are sent to the disk
// together and each file waited for after, rather than each file made,
// written and waited for before the next is made (on a busy disk the
// making waits too); still no file is renamed before its bytes are on the
// disk. A file added is committed by
// the time commit() returns; at most kGroup are open at once. Without a
// commit the files not yet committed go, as a ReplacingFile's do.
class ReplacingFiles {
 public:
  static constexpr std::size_t kGroup = 32;
  ReplacingFiles() = default;
  ReplacingFiles(const ReplacingFiles&) = delete;
  ReplacingFiles& operator=(const ReplacingFiles&) = delete;

  // A new file to write; the group open before is committed first when it
  // is full.
  ReplacingFile& add(std::filesystem::path target);
  // The whole file at once.
  void add(std::filesystem::path target, std::string_view bytes);
  // Commits every file added, in the order added; after a failure the
  // files not yet committed are gone.
  void commit();

 private:
  std::deque<ReplacingFile> open_;
};

// The whole file at once, through a ReplacingFile.
void replaceFile(const std::filesystem::path& target, std::string_view bytes);

// Unlinks every temporary file not yet renamed or removed. Async-signal-
// safe: it reads only the recorded paths and calls only unlink.
void removeTemporaryFilesNow();

// For a program that has no handlers of its own: every signal that ends the
// process by default (and was not ignored when it started) first removes
// the temporary files, then ends the process by the same signal.
void removeTemporaryFilesOnEndingSignals();

// Whether a signal's default action ends the process (rather than ignoring,
// stopping or continuing it) and it can be caught.
bool signalEndsByDefault(int sig);

}  // namespace larder
