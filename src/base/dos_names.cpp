/*
 * Turns a DOS name into a path below a folder. splitDosName checks the whole name and cuts it into
 * parts before the disk is touched; resolveDosName then walks down from the folder, asking
 * findEntry for the real spelling of each part. sameDosName and dosNameKey fold case with the same
 * toupper, so they agree on which names are equal.
 */
#include "base/dos_names.h"

#include <dirent.h>

#include <cctype>
#include <string>

#include "base/error.h"

namespace larder {

bool sameDosName(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (std::toupper(static_cast<unsigned char>(a[i])) !=
        std::toupper(static_cast<unsigned char>(b[i]))) {
      return false;
    }
  }
  return true;
}

std::string dosNameKey(std::string_view name) {
  std::string key(name);
  for (char& c : key) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return key;
}

namespace {

// The entry of the folder spelled like part, exact spelling first: that is
// tried by its name, and the folder is listed only when it is not there.
std::string findEntry(const std::filesystem::path& folder, const std::string& part) {
  std::error_code ignored;
  if (std::filesystem::exists(std::filesystem::symlink_status(folder / part, ignored))) return part;
  std::string found;
  if (DIR* dir = opendir(folder.c_str())) {
    // With several entries that differ only in case, the first one the folder lists wins.
    while (dirent* entry = readdir(dir)) {
      std::string_view name = entry->d_name;
      if (sameDosName(name, part)) {
        found = std::string(name);
        break;
      }
    }
    closedir(dir);
  }
  return found.empty() ? part : found;
}

}  // namespace

std::vector<std::string> splitDosName(std::string_view dosName) {
  std::string_view name = dosName;
  // Only a leading prefix goes: A:NOTES.DOC becomes NOTES.DOC, while a later colon is refused
  // below.
  if (name.size() >= 2 && name[1] == ':' && std::isalpha(static_cast<unsigned char>(name[0]))) {
    name.remove_prefix(2);
  }
  if (name.empty() || name.front() == '\\' || name.front() == '/') throw BasicError(kBadFileName);
  std::vector<std::string> parts;
  std::string part;
  auto finish = [&] {
    // A doubled or trailing separator leaves an empty part and is refused; .\ISSUE gives just
    // ISSUE.
    if (part.empty() || part == "..") throw BasicError(kBadFileName);
    if (part != ".") parts.push_back(part);
    part.clear();
  };
  for (char c : name) {
    auto u = static_cast<unsigned char>(c);
    if (c == '\\' || c == '/') {
      finish();
      continue;
    }
    if (u < 32 || u == 127 || std::string_view("\"*?<>|:").find(c) != std::string_view::npos) {
      throw BasicError(kBadFileName);
    }
    part += c;
  }
  finish();
  if (parts.empty()) throw BasicError(kBadFileName);
  return parts;
}

std::filesystem::path resolveDosName(const std::filesystem::path& folder,
                                     std::string_view dosName) {
  std::filesystem::path path = folder;
  // Below a missing part nothing can be listed, so later parts keep their given spelling.
  for (const std::string& part : splitDosName(dosName)) path /= findEntry(path, part);
  return path;
}

}  // namespace larder
