#pragma once
// Whole files in and out, for the tool's own use (sources and built books).

#include <filesystem>
#include <string>
#include <string_view>

namespace larder::booktool {

// Throws std::runtime_error naming the file when it cannot be read.
std::string readWholeFile(const std::filesystem::path& path);
// Writes through a new temporary file that then takes the name, so a failed
// build never leaves half a book and no symbolic link at the name (or at a
// temporary name) is written through: a link there is replaced, its target
// untouched.
void writeWholeFile(const std::filesystem::path& path, std::string_view bytes);

}  // namespace larder::booktool
