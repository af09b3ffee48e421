// The key decoder fed arbitrary bytes at made-up times: every key it gives
// is a PC key (one character, or a zero and a scan code) or a mouse key for
// a cell of the 80 x 25 screen, and once no byte has come for longer than
// the Esc wait, nothing is left waiting.

#include "console/key_decoder.h"

#include <chrono>

#include "fuzz_support.h"

using namespace larder;

// The input is chunks: a byte of milliseconds since the chunk before, a byte
// whose low four bits count the chunk's bytes, the bytes; the first byte
// chooses UTF-8 or one byte a character.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  KeyDecoder decoder(data[0] % 2 == 0);
  // The screen stands somewhere in a larger terminal.
  decoder.setScreenOrigin(data[0] / 2 % 8, data[0] / 16);
  TimePoint now = TimePoint{} + std::chrono::hours(1);
  auto checkKey = [](const Key& k) {
    if (std::optional<MouseEvent> mouse = mouseEvent(k)) {
      FUZZ_CHECK(mouse->row >= 1 && mouse->row <= Screen::kRows);
      FUZZ_CHECK(mouse->column >= 1 && mouse->column <= Screen::kColumns);
      FUZZ_CHECK(mouse->action == MouseAction::kClick || mouse->action == MouseAction::kWheelUp ||
                 mouse->action == MouseAction::kWheelDown);
      return;
    }
    FUZZ_CHECK(k.size() == 1 || (k.size() == 2 && k[0] == '\0'));
  };
  std::size_t i = 1;
  while (i + 2 <= size) {
    now += std::chrono::milliseconds(data[i]);
    std::size_t length = std::min<std::size_t>(data[i + 1] % 16, size - i - 2);
    decoder.feed(std::string_view(reinterpret_cast<const char*>(data + i + 2), length), now);
    i += 2 + length;
    // Every key there is as of now (each takes at least one byte); what is
    // left waits for more bytes, until a time still to come.
    while (std::optional<Key> k = decoder.next(now)) checkKey(*k);
    if (auto until = decoder.waitingUntil()) FUZZ_CHECK(*until > now);
  }
  now += KeyDecoder::kEscapeWait + std::chrono::milliseconds(1);
  while (std::optional<Key> k = decoder.next(now)) checkKey(*k);
  FUZZ_CHECK(!decoder.waitingUntil());
  return 0;
}
