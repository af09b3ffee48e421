#pragma once
// The list of files a build wrote into its folder, kept there, so that the
// next build removes the ones it no longer writes (a document renamed or
// dropped, a title page taken out) and never a file it did not write.

#include <filesystem>
#include <string>
#include <vector>

namespace larder::booktool {

inline constexpr const char* kManifestName = ".larder-book-files";

// The names of the folder's manifest; empty when there is none. Only plain
// names (no "/", not "." or "..") are taken: nothing outside the folder.
std::vector<std::string> readManifest(const std::filesystem::path& dir);

// Removes every file the manifest names that this build did not write
// (`written`), when it is still a regular file (not a folder, not a link
// put in its place), then writes the manifest of
// `written`. Returns the names it could not remove, with the reason.
std::vector<std::string> replaceManifest(const std::filesystem::path& dir,
                                         const std::vector<std::string>& written);

}  // namespace larder::booktool
