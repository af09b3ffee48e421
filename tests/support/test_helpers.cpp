/*
 * Makes the in-memory documents and repeated strings that tests use as input.
 */
#include "support/test_helpers.h"

#include <memory>

#include "base/files.h"

namespace larder::testing {

TextDocument textDocument(std::string bytes) {
  // The reader captures this pointer, so the bytes stay alive after the function returns.
  auto text = std::make_shared<const std::string>(std::move(bytes));
  return TextDocument(
      [text](std::int64_t offset, std::span<std::uint8_t> into) {
        return MemoryFile(*text).readAt(offset, into);
      },
      static_cast<std::int64_t>(text->size()));
}

std::string repeat(std::string_view s, int n) {
  std::string out;
  for (int i = 0; i < n; ++i) out += s;
  return out;
}

}  // namespace larder::testing
