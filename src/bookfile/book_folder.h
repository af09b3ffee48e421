#pragma once
// What belongs to a book's folder, for the tools that copy a book's files
// out of it or write beside it.

#include <filesystem>
#include <string>

namespace larder {

// True when path, with every symbolic link followed, names a file inside
// folder. A file a link brings in from outside the book's folder is not the
// book's: copying it into a source, a site or a text could reveal any file
// the user may read.
bool leadsInsideFolder(const std::filesystem::path& folder, const std::filesystem::path& path);

// The name of the book's own file (ISSUE, LOGO.2 or a .DOC file of the
// folder) that `path` is: the same file (device and inode) as the entry at
// path or where a link there leads; empty when it is none of them. An output
// must not take the place of the book it is made from.
std::string bookFileAt(const std::filesystem::path& folder, const std::filesystem::path& path);

}  // namespace larder
