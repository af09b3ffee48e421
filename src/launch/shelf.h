#pragma once
// The shelf: a folder that holds no book itself but sub-folders that are
// books. It lists them on a screen in the books' own style, one a row with a
// letter to choose it; the chosen book is read as if the reader had been
// started in its folder, and quitting it comes back to the shelf.

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "console/console.h"
#include "state/program_end.h"

namespace larder {

struct ShelfBook {
  std::filesystem::path folder;
  std::string name;       // the folder's name, as code page 437 for the screen
  std::string title;      // from the issue record, without trailing blanks
  int error = 0;          // why the issue record cannot be read, or 0
  bool notABook = false;  // its first record is no issue record
};

// The book in a folder as the shelf lists it: only its issue record is
// read. Without an ISSUE there is no book (empty).
std::optional<ShelfBook> readShelfBook(const std::filesystem::path& folder);
// The books one level below the folder, in the order of their folder names.
std::vector<ShelfBook> findShelfBooks(const std::filesystem::path& folder);

// How many books one screen of the shelf lists.
inline constexpr int kShelfRows = 16;

// Shows the shelf on the console until End; a letter opens its book on a
// console of its own, on the same screen, keys and printer, with the files
// of the book's folder. Returns how the program ends.
ProgramEnd runShelf(Console& console, const std::vector<ShelfBook>& books);

}  // namespace larder
