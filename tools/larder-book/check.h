#pragma once
// Every problem of a book in a folder, as the reader would meet it.

#include <filesystem>
#include <string>
#include <vector>

namespace larder::booktool {

struct Problem {
  std::string file;   // "DIR/ISSUE"
  std::string where;  // "page 37 \"LEEK SOUP\"", or empty
  std::string what;
  std::string line() const { return file + ": " + (where.empty() ? "" : where + ": ") + what; }
};

std::vector<Problem> checkBook(const std::filesystem::path& dir);

}  // namespace larder::booktool
