#pragma once
// A back end whose files are those of a folder that can change: everything
// else (the screen, keys, clock, sound, printer) is the back end it stands
// on. The shelf's console stands on one, and each chosen book is read with
// its folder's files, as if the reader had been started there.

#include <filesystem>

#include "base/posix_files.h"
#include "console/backend.h"

namespace larder {

class FolderBackend : public Backend {
 public:
  FolderBackend(Backend& base, std::filesystem::path folder)
      : base_(base), files_(std::move(folder)) {}

  void present(const Screen& screen) override { base_.present(screen); }
  std::optional<Key> readKey(std::optional<TimePoint> deadline) override {
    return base_.readKey(deadline);
  }
  void discardKeys() override { base_.discardKeys(); }
  TimePoint now() override { return base_.now(); }
  std::chrono::system_clock::time_point wallClock() override { return base_.wallClock(); }
  void sleepUntil(TimePoint when) override { base_.sleepUntil(when); }
  void startTone(double hertz, std::chrono::duration<double> length) override {
    base_.startTone(hertz, length);
  }
  bool isMonochrome() override { return base_.isMonochrome(); }
  void printerBeginJob() override { base_.printerBeginJob(); }
  void printerWrite(std::string_view bytes) override { base_.printerWrite(bytes); }
  void printerEndJob() override { base_.printerEndJob(); }
  void printerCancelJob() override { base_.printerCancelJob(); }
  FileSystem& files() override { return files_; }

  void setFolder(std::filesystem::path folder) { files_ = PosixFileSystem(std::move(folder)); }

 private:
  Backend& base_;
  PosixFileSystem files_;
};

}  // namespace larder
