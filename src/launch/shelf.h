#pragma once
// The shelf: a folder that holds no book itself but sub-folders that are
// books, and diskette images and archives holding books beside them (or one
// image or archive holding several). It lists them on a screen in the books'
// own style, one a row with a letter to choose it; the chosen book is read as
// if the reader had been started in its folder, and quitting it comes back
// to the shelf.

#include <filesystem>
#include <string>
#include <vector>

#include "console/console.h"
#include "state/program_end.h"
#include "volumes/book_places.h"

namespace larder {

struct ShelfBook {
  BookPlace place;         // where its files are
  std::string name;        // the folder's name ("disk.img/SOUPS" inside an image), as code page 437
  bool titleRead = false;  // title and error have been read from the issue record
  std::string title;       // from the issue record, without trailing blanks
  int error = 0;           // why the issue record cannot be read, or 0
  bool notABook = false;   // its first record is no issue record
};

// The book in an image or archive as the shelf lists it, named after the
// file and its folder inside it, its title not yet read.
ShelfBook shelfBookOf(const BookPlace& place);
// Reads the book's issue record, its only read: the title, or why it cannot
// be read.
void readShelfTitle(ShelfBook& book);
// The books one level below the folder, and those inside the images and
// archives there, in the order of their names; their titles not yet read
// (the shelf reads those of the rows it shows): a book is
// a folder with an entry ISSUE, tried by that exact name before the folder
// is listed for it in another case.
std::vector<ShelfBook> findShelfBooks(const std::filesystem::path& folder);

// A file or folder name (UTF-8, as the system keeps it) as code page 437
// for the screen: "?" for what the PC has not.
std::string screenFileName(std::string_view name);

// The shelf's heading over a folder's books.
inline constexpr std::string_view kShelfHeading = "LARDER BOOKSHELF";

// How many books one screen of the shelf lists.
inline constexpr int kShelfRows = 16;

// Shows the shelf on the console until End, under the heading (the name of
// the image or archive when its books are shown); a letter opens its book on
// a console of its own, on the same screen, keys and printer, with the files
// of the book's folder (those of a book in an image or archive keep their
// bookmark in the state folder). Titles are read for the rows on the screen,
// before it is drawn, and for the next screen's once it is shown. Returns how
// the program ends.
ProgramEnd runShelf(Console& console, std::vector<ShelfBook> books,
                    std::string_view heading = kShelfHeading);

}  // namespace larder
