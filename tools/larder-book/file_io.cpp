/*
 * Reads a whole file into a string and writes one through replaceFile, turning the failures it
 * detects into runtime errors that begin with the path.
 */
#include "file_io.h"

#include <cerrno>
#include <cstring>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <system_error>

#include "base/replacing_file.h"

namespace larder::booktool {

std::string readWholeFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw std::runtime_error(path.string() + ": cannot be read: " + std::strerror(errno));
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

void writeWholeFile(const std::filesystem::path& path, std::string_view bytes) {
  try {
    replaceFile(path, bytes);
  } catch (const std::system_error& e) {
    // strerror takes an errno number, which is how the code's value is read here.
    throw std::runtime_error(path.string() +
                             ": cannot be written: " + std::strerror(e.code().value()));
  }
}

}  // namespace larder::booktool
