#pragma once
// DOS file names in a Linux folder. Copies of diskettes come in either case,
// so each part of a name is matched case-insensitively. A drive prefix
// ("A:") is dropped and "\" separates folders. A name that is absolute,
// climbs out of the folder with "..", is empty or holds characters DOS
// refuses is a bad file name (64).

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace larder {

// True when two names differ at most in the case of their letters.
bool sameDosName(std::string_view a, std::string_view b);

// The name with its letters in capitals: one spelling for all the names
// that sameDosName takes for it, to key them by.
std::string dosNameKey(std::string_view name);

// The parts of a DOS name, checked; throws BasicError(64).
std::vector<std::string> splitDosName(std::string_view dosName);

// The path of an existing entry matching the name below the folder, or, when
// none matches, the path it would have (the name's own spelling for missing
// parts). Throws BasicError(64) for a bad name.
std::filesystem::path resolveDosName(const std::filesystem::path& folder, std::string_view dosName);

}  // namespace larder
