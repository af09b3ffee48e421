#pragma once
// Whole files in and out, for the tool's own use (sources and built books).

#include <filesystem>
#include <string>
#include <string_view>

namespace larder::booktool {

// Throws std::runtime_error naming the file when it cannot be read.
std::string readWholeFile(const std::filesystem::path& path);
// Writes through a temporary file that then takes the name, so a failed
// build never leaves half a book.
void writeWholeFile(const std::filesystem::path& path, std::string_view bytes);

}  // namespace larder::booktool
