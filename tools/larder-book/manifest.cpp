/*
 * Keeps a list of file names in a build's folder, one escaped name to a line. replaceManifest
 * reads the old list, removes the files that are missing from the new one, and then writes the new
 * list. Names pass the same check when read and when written.
 */
#include "manifest.h"

#include <algorithm>
#include <system_error>

#include "file_io.h"
#include "markup.h"

namespace larder::booktool {

namespace {

// The manifest's own name is refused as well, so the list cannot have itself removed.
bool isPlainName(const std::string& name) {
  return !name.empty() && name != "." && name != ".." && name != kManifestName &&
         name.find('/') == std::string::npos && name.find('\0') == std::string::npos;
}

}  // namespace

std::vector<std::string> readManifest(const std::filesystem::path& dir) {
  std::vector<std::string> names;
  std::error_code ec;
  // Looks at the entry itself, so a link in the manifest's place counts as no manifest.
  auto status = std::filesystem::symlink_status(dir / kManifestName, ec);
  if (ec || !std::filesystem::is_regular_file(status)) return names;
  std::string text;
  try {
    text = readWholeFile(dir / kManifestName);
  } catch (const std::exception&) {
    return names;
  }
  std::size_t pos = 0;
  while (pos < text.size()) {
    std::size_t end = text.find('\n', pos);
    if (end == std::string::npos) end = text.size();
    std::string line = text.substr(pos, end - pos);
    pos = end + 1;
    if (line.empty() || line[0] == '#') continue;
    std::string name = readFileName(line);
    if (isPlainName(name)) names.push_back(name);
  }
  return names;
}

std::vector<std::string> replaceManifest(const std::filesystem::path& dir,
                                         const std::vector<std::string>& written) {
  std::vector<std::string> failures;
  for (const auto& name : readManifest(dir)) {
    if (std::find(written.begin(), written.end(), name) != written.end()) continue;
    std::error_code ec;
    auto status = std::filesystem::symlink_status(dir / name, ec);
    if (ec || !std::filesystem::is_regular_file(status)) continue;
    std::filesystem::remove(dir / name, ec);
    // One failure does not stop the others from being removed.
    if (ec) failures.push_back(name + ": " + ec.message());
  }
  std::string text =
      "# The files larder-book build wrote here; the next build removes those\n"
      "# it does not write again.\n";
  for (const auto& name : written)
    if (isPlainName(name)) text += writeFileName(name) + "\n";
  // Written last: if the removal is cut short, the old list is still there.
  writeWholeFile(dir / kManifestName, text);
  return failures;
}

}  // namespace larder::booktool
