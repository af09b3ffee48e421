#pragma once
// The book the reader has open as file 1, as the scan core reads it.

#include "base/files.h"
#include "console/console.h"
#include "state/reader_state.h"

namespace larder {

class OpenBook : public InputFile {
 public:
  explicit OpenBook(Console& console) : console_(console) {}
  std::int64_t length() override { return console_.fileLength(kBookFile); }
  std::size_t readAt(std::int64_t offset, std::span<std::uint8_t> into) override {
    return console_.readBytes(kBookFile, offset, into);
  }

 private:
  Console& console_;
};

}  // namespace larder
