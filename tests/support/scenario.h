#pragma once
// A reader on the headless console in a temporary folder, with pictures of
// its screen (support/screen_picture.h) for comparisons.

#include <cstdint>
#include <filesystem>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "console/console.h"
#include "headless/headless_backend.h"
#include "reader/page_loop.h"
#include "state/reader_state.h"
#include "support/screen_picture.h"

namespace larder {

// How a test's failure shows a key's outcome: by its name.
inline void PrintTo(KeyOutcome outcome, std::ostream* out) {
  switch (outcome) {
    case KeyOutcome::kNoCommand:
      *out << "KeyOutcome::kNoCommand";
      return;
    case KeyOutcome::kPageChanged:
      *out << "KeyOutcome::kPageChanged";
      return;
    case KeyOutcome::kNothingToDraw:
      *out << "KeyOutcome::kNothingToDraw";
      return;
  }
  *out << "KeyOutcome(" << static_cast<int>(outcome) << ")";
}

}  // namespace larder

namespace larder::testing {

// A fresh folder under the system's temporary folder, removed afterwards.
class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  const std::filesystem::path& path() const { return path_; }
  void write(std::string_view name, std::string_view bytes) const;
  void write(std::string_view name, const std::vector<std::uint8_t>& bytes) const;
  std::string read(std::string_view name) const;
  bool exists(std::string_view name) const;

 private:
  std::filesystem::path path_;
};

struct Scenario {
  Scenario();
  TempDir dir;
  HeadlessBackend backend;
  Console console;
  Reader reader;

  // Row r as glyphs (code 0 shows as a blank), columns from..to.
  std::string row(int r, int from = 1, int to = 80) const;
  // Row r with trailing blanks removed.
  std::string text(int r) const;
  // Rows from..to, one line each, trailing blanks removed.
  std::string picture(int fromRow = 1, int toRow = Screen::kRows) const;
  // The colours of rows from..to as the key's letters, one line each.
  std::string colourPicture(const ColourKey& key, int fromRow = 1, int toRow = Screen::kRows) const;
  // The colour bytes of row r, two hex digits a cell, columns from..to.
  std::string colours(int r, int from = 1, int to = 80) const;
};

}  // namespace larder::testing
