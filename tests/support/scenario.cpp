/*
 * Provides the temporary folder and the scripted reader that tests work with. Scenario's members
 * depend on each other in the order declared: folder, backend, console, reader. Its picture
 * methods read the console's current screen, so they show the state at the moment of the call.
 */
#include "support/scenario.h"

#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <stdexcept>

namespace larder::testing {

TempDir::TempDir() {
  std::string pattern = (std::filesystem::temp_directory_path() / "larder-test-XXXXXX").string();
  // mkdtemp writes the chosen name over the X's in place, so pattern holds the real path only
  // after this call.
  if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
  path_ = pattern;
}

TempDir::~TempDir() {
  std::error_code ignored;
  // A test may have taken away rights to the folder, which would keep its files from being
  // removed. Errors are ignored because a destructor must not throw.
  std::filesystem::permissions(path_, std::filesystem::perms::owner_all,
                               std::filesystem::perm_options::add, ignored);
  std::filesystem::remove_all(path_, ignored);
}

void TempDir::write(std::string_view name, std::string_view bytes) const {
  // Opening this way empties a file that exists, so a second write replaces the first.
  std::ofstream out(path_ / name, std::ios::binary);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

void TempDir::write(std::string_view name, const std::vector<std::uint8_t>& bytes) const {
  write(name, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}

std::string TempDir::read(std::string_view name) const {
  // A missing file reads as "", the same as an empty one; exists() tells them apart.
  std::ifstream in(path_ / name, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

bool TempDir::exists(std::string_view name) const {
  return std::filesystem::exists(path_ / name);
}

Scenario::Scenario()
    : backend(dir.path()), console(backend, backend.faultyFiles(), backend), reader(console) {}

std::string Scenario::row(int r, int from, int to) const {
  return screenRow(console.screen(), r, from, to);
}

std::string Scenario::text(int r) const {
  std::string out = row(r);
  while (!out.empty() && out.back() == ' ') out.pop_back();
  return out;
}

std::string Scenario::picture(int fromRow, int toRow) const {
  return screenPicture(console.screen(), fromRow, toRow);
}

std::string Scenario::colourPicture(const ColourKey& key, int fromRow, int toRow) const {
  // Qualified because the member of the same name hides the free function here.
  return testing::colourPicture(console.screen(), key, fromRow, toRow);
}

std::string Scenario::colours(int r, int from, int to) const {
  return screenColours(console.screen(), r, from, to);
}

}  // namespace larder::testing
