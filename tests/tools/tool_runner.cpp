/*
 * Finds the sample source relative to this source file, and reads a folder into a list sorted by
 * name, since directory iteration has no set order, so that two lists compare directly.
 */
#include "tool_runner.h"

#include <algorithm>

namespace larder::testing {

std::filesystem::path sampleSource() {
  return std::filesystem::path(__FILE__).parent_path() / "../../books/sample/cookbook.book";
}

std::vector<std::pair<std::string, std::string>> folderFiles(const std::filesystem::path& dir) {
  std::vector<std::pair<std::string, std::string>> files;
  for (const auto& entry : std::filesystem::directory_iterator(dir))
    if (entry.path().filename() != ".larder-book-files")
      files.emplace_back(entry.path().filename().string(), fileBytes(entry.path()));
  std::sort(files.begin(), files.end());
  return files;
}

}  // namespace larder::testing
