// Writing a file in one step, and the one owner of a file descriptor.
#include "base/replacing_file.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <filesystem>
#include <system_error>
#include <utility>
#include <vector>

#include "base/unique_fd.h"
#include "support/scenario.h"

namespace larder {
namespace {

namespace fs = std::filesystem;

bool isOpen(int fd) {
  return fcntl(fd, F_GETFD) != -1;
}

// What the folder holds besides the named files: a temporary file left
// behind would show here.
int otherEntries(const fs::path& folder, std::initializer_list<const char*> names) {
  int others = 0;
  for (const auto& entry : fs::directory_iterator(folder)) {
    bool named = false;
    for (const char* name : names) named = named || entry.path().filename() == name;
    if (!named) ++others;
  }
  return others;
}

TEST(ReplacingFile, TakesTheNameOnlyAtCommitAndLeavesNoTemporaryFile) {
  testing::TempDir dir;
  dir.write("BOOKMARK", "old");
  {
    ReplacingFile file(dir.path() / "BOOKMARK");
    file.write("new ");
    EXPECT_EQ(dir.read("BOOKMARK"), "old");  // nothing shows before the commit
    file.write("bytes");
    file.commit();
  }
  EXPECT_EQ(dir.read("BOOKMARK"), "new bytes");
  {
    ReplacingFile dropped(dir.path() / "BOOKMARK");
    dropped.write("never committed");
  }
  EXPECT_EQ(dir.read("BOOKMARK"), "new bytes");
  EXPECT_EQ(otherEntries(dir.path(), {"BOOKMARK"}), 0);
}

TEST(ReplacingFile, ReplacesALinkAtTheNameAndNotItsTarget) {
  testing::TempDir dir;
  dir.write("victim", "untouched");
  fs::create_symlink(dir.path() / "victim", dir.path() / "ISSUE");
  replaceFile(dir.path() / "ISSUE", "book");
  EXPECT_FALSE(fs::is_symlink(dir.path() / "ISSUE"));
  EXPECT_EQ(dir.read("ISSUE"), "book");
  EXPECT_EQ(dir.read("victim"), "untouched");
}

TEST(ReplacingFile, AFolderThatIsNotThereFailsWithItsErrno) {
  testing::TempDir dir;
  try {
    replaceFile(dir.path() / "missing" / "ISSUE", "book");
    ADD_FAILURE() << "no error";
  } catch (const std::system_error& e) {
    EXPECT_EQ(e.code().value(), ENOENT);
  }
}

// A group commits its files a full group at a time as they are added, the
// rest at commit(); a group left without a commit, or past a file that
// fails, leaves the old files whole and no temporary file.
TEST(ReplacingFiles, CommitsInFullGroupsAndDropsWhatIsLeftAfterAFailure) {
  testing::TempDir dir;
  const std::size_t n = ReplacingFiles::kGroup + 1;
  auto name = [](std::size_t i) { return "page" + std::to_string(i) + ".html"; };
  for (std::size_t i = 0; i < n; ++i) dir.write(name(i), "old");
  {
    ReplacingFiles files;
    for (std::size_t i = 0; i < n; ++i) files.add(dir.path() / name(i), "new");
    // The first group went when the next file came; the last waits.
    EXPECT_EQ(dir.read(name(0)), "new");
    EXPECT_EQ(dir.read(name(n - 2)), "new");
    EXPECT_EQ(dir.read(name(n - 1)), "old");
  }
  EXPECT_EQ(dir.read(name(n - 1)), "old");  // dropped without a commit
  {
    ReplacingFiles files;
    files.add(dir.path() / name(n - 1), "new");
    files.commit();
  }
  EXPECT_EQ(dir.read(name(n - 1)), "new");

  // A folder with a file in it cannot be renamed over.
  dir.write("a.html", "old");
  dir.write("c.html", "old");
  fs::create_directory(dir.path() / "b.html");
  dir.write("b.html/inside", "x");
  {
    ReplacingFiles files;
    files.add(dir.path() / "a.html", "new");
    files.add(dir.path() / "b.html", "new");
    files.add(dir.path() / "c.html", "new");
    EXPECT_THROW(files.commit(), FileWriteError);
  }
  EXPECT_EQ(dir.read("a.html"), "new");
  EXPECT_EQ(dir.read("c.html"), "old");
  std::vector<std::string> names = {"a.html", "b.html", "c.html"};
  for (std::size_t i = 0; i < n; ++i) names.push_back(name(i));
  int others = 0;
  for (const auto& entry : fs::directory_iterator(dir.path()))
    if (std::find(names.begin(), names.end(), entry.path().filename().string()) == names.end())
      ++others;
  EXPECT_EQ(others, 0);
}

// A signal that ends the program at any step of a write leaves no
// temporary file, and the earlier file whole.
TEST(ReplacingFile, AnEndingSignalAtAnyStepLeavesNoTemporaryFile) {
  enum Step { kMade, kWritten, kTwoOpen };
  for (int sig : {SIGHUP, SIGINT, SIGTERM, SIGQUIT}) {
    for (Step step : {kMade, kWritten, kTwoOpen}) {
      SCOPED_TRACE(std::to_string(sig) + " at step " + std::to_string(step));
      testing::TempDir dir;
      dir.write("BOOKMARK", "7 ");
      pid_t child = ::fork();
      ASSERT_GE(child, 0);
      if (child == 0) {
        removeTemporaryFilesOnEndingSignals();
        ReplacingFile file(dir.path() / "BOOKMARK");
        if (step != kMade) file.write("12 ");
        if (step == kTwoOpen) {
          ReplacingFile other(dir.path() / "LOGO.2");
          other.write("H");
          ::raise(sig);
        }
        ::raise(sig);
        ::_exit(0);
      }
      int status = 0;
      ASSERT_EQ(::waitpid(child, &status, 0), child);
      EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == sig) << status;
      EXPECT_EQ(otherEntries(dir.path(), {"BOOKMARK"}), 0);
      EXPECT_EQ(dir.read("BOOKMARK"), "7 ");
    }
  }
}

TEST(UniqueFd, ClosesOnceByItsOneOwner) {
  int fds[2];
  ASSERT_EQ(pipe(fds), 0);
  {
    UniqueFd read(fds[0]);
    UniqueFd moved = std::move(read);
    EXPECT_FALSE(read);  // NOLINT(bugprone-use-after-move): the moved-from owner is empty
    EXPECT_EQ(moved.get(), fds[0]);
    {
      UniqueFd write(fds[1]);
      EXPECT_EQ(write.close(), 0);
      EXPECT_FALSE(isOpen(fds[1]));
      EXPECT_EQ(write.close(), 0);  // already closed: nothing to do
    }
    EXPECT_TRUE(isOpen(fds[0]));  // the moved-from owner closed nothing
  }
  EXPECT_FALSE(isOpen(fds[0]));
  UniqueFd kept(::dup(STDOUT_FILENO));
  int fd = kept.release();
  EXPECT_TRUE(isOpen(fd));
  ::close(fd);
}

}  // namespace
}  // namespace larder
