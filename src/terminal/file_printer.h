#pragma once
// A printer for people without one: each printout becomes the next
// numbered text file in a folder (printout-0001.txt, printout-0002.txt,
// ...), holding exactly the bytes lp would be given (UTF-8, CR LF kept).
// The bytes are written as they come, so a long printout never waits in
// memory. A file is always new: an existing name is never overwritten and
// a link in its place is never followed. A cancelled printout leaves no
// file behind.
//
// Errors: the folder cannot be opened: 68 (Device Unavailable); the file
// cannot be made or written: 25 (Device Fault).

#include <filesystem>
#include <string>
#include <string_view>

#include "base/unique_fd.h"
#include "console/printer.h"

namespace larder {

class FilePrinter : public Printer {
 public:
  explicit FilePrinter(std::filesystem::path folder) : folder_(std::move(folder)) {}
  ~FilePrinter() override;
  FilePrinter(const FilePrinter&) = delete;
  FilePrinter& operator=(const FilePrinter&) = delete;

  void beginJob() override;
  void write(std::string_view bytes) override;
  void endJob() override;
  void cancelJob() override;

  // The name of the file for printout number n.
  static std::string fileName(long n);

 private:
  std::filesystem::path folder_;
  UniqueFd folderFd_;
  UniqueFd fileFd_;
  std::string fileName_;
};

}  // namespace larder
