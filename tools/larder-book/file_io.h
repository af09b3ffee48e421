#pragma once
// Whole files in and out, for the tool's own use (sources and built books).

#include <filesystem>
#include <string>
#include <string_view>

namespace larder::booktool {

// Throws std::runtime_error naming the file when it cannot be read.
std::string readWholeFile(const std::filesystem::path& path);
// Writes the file as base's replaceFile does, so a failed build never
// leaves half a book and no link at the name is written through. Throws
// std::runtime_error naming the file.
void writeWholeFile(const std::filesystem::path& path, std::string_view bytes);

}  // namespace larder::booktool
