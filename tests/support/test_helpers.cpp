#include "support/test_helpers.h"

#include <cstdio>
#include <memory>

#include "base/cp437.h"
#include "base/files.h"

namespace larder::testing {

TextDocument textDocument(std::string bytes) {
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

std::string screenRow(const Screen& screen, int r, int from, int to) {
  std::string out;
  for (int c = from; c <= to; ++c) out += cp437ToUtf8(screen.cellChar(r, c));
  return out;
}

std::string screenColours(const Screen& screen, int r, int from, int to) {
  std::string out;
  char hex[3];
  for (int c = from; c <= to; ++c) {
    std::snprintf(hex, sizeof hex, "%02X", screen.cellColour(r, c));
    out += hex;
  }
  return out;
}

}  // namespace larder::testing
