#include "console/key_decoder.h"

#include <algorithm>
#include <array>

#include "base/cp437.h"
#include "base/utf8.h"

namespace larder {

namespace {

constexpr char kEsc = '\x1b';

struct Sequence {
  std::string_view bytes;
  Key key;
};

Key ext(int scanCode) {
  return extendedKey(scanCode);
}
Key ord(int code) {
  return ordinaryKey(code);
}

// Every escape sequence the reader understands, as xterm, tmux, screen, the
// Linux console and rxvt send them. Sequences with modifiers (ESC [ 1 ; 5 A)
// are looked up without the modifier, so Ctrl-Up acts as Up.
const std::array<Sequence, 57>& sequences() {
  static const std::array<Sequence, 57> table = {{
      // Cursor keys and the keypad's centre key, normal and application mode.
      {"\x1b[A", ext(scan::kUp)},
      {"\x1b[B", ext(scan::kDown)},
      {"\x1b[C", ext(scan::kRight)},
      {"\x1b[D", ext(scan::kLeft)},
      {"\x1b[E", ext(scan::kCentre)},
      {"\x1b[G", ext(scan::kCentre)},
      {"\x1b[H", ext(scan::kHome)},
      {"\x1b[F", ext(scan::kEnd)},
      {"\x1bOA", ext(scan::kUp)},
      {"\x1bOB", ext(scan::kDown)},
      {"\x1bOC", ext(scan::kRight)},
      {"\x1bOD", ext(scan::kLeft)},
      {"\x1bOE", ext(scan::kCentre)},
      {"\x1bOH", ext(scan::kHome)},
      {"\x1bOF", ext(scan::kEnd)},
      // The editing block.
      {"\x1b[1~", ext(scan::kHome)},
      {"\x1b[2~", ext(scan::kIns)},
      {"\x1b[3~", ext(scan::kDel)},
      {"\x1b[4~", ext(scan::kEnd)},
      {"\x1b[5~", ext(scan::kPgUp)},
      {"\x1b[6~", ext(scan::kPgDn)},
      {"\x1b[7~", ext(scan::kHome)},
      {"\x1b[8~", ext(scan::kEnd)},
      // Function keys F1-F10 give scan codes 59-68, F11 and F12 133 and 134.
      {"\x1bOP", ext(scan::kF1)},
      {"\x1bOQ", ext(scan::kF2)},
      {"\x1bOR", ext(scan::kF3)},
      {"\x1bOS", ext(scan::kF4)},
      {"\x1b[P", ext(scan::kF1)},
      {"\x1b[Q", ext(scan::kF2)},
      {"\x1b[R", ext(scan::kF3)},
      {"\x1b[S", ext(scan::kF4)},
      {"\x1b[11~", ext(scan::kF1)},
      {"\x1b[12~", ext(scan::kF2)},
      {"\x1b[13~", ext(scan::kF3)},
      {"\x1b[14~", ext(scan::kF4)},
      {"\x1b[15~", ext(scan::kF5)},
      {"\x1b[17~", ext(scan::kF6)},
      {"\x1b[18~", ext(scan::kF7)},
      {"\x1b[19~", ext(scan::kF8)},
      {"\x1b[20~", ext(scan::kF9)},
      {"\x1b[21~", ext(scan::kF10)},
      {"\x1b[23~", ext(133)},
      {"\x1b[24~", ext(134)},
      {"\x1b[[A", ext(scan::kF1)},
      {"\x1b[[B", ext(scan::kF2)},
      {"\x1b[[C", ext(scan::kF3)},
      {"\x1b[[D", ext(scan::kF4)},
      {"\x1b[[E", ext(scan::kF5)},
      // Shift-Tab.
      {"\x1b[Z", ext(15)},
      // The keypad in application mode: digits, Enter and the operators.
      {"\x1bOM", ord(ascii::kEnter)},
      {"\x1bOj", ord('*')},
      {"\x1bOk", ord('+')},
      {"\x1bOm", ord('-')},
      {"\x1bOn", ord('.')},
      {"\x1bOo", ord('/')},
      {"\x1bOp", ord('0')},
      {"\x1bOy", ord('9')},
  }};
  return table;
}

// A mouse report in the SGR form opens with these bytes; its parameters are
// the button code, the column and the row, its final byte M (press) or m
// (release).
constexpr std::string_view kMouseReport = "\x1b[<";
// The button code: the button in its low two bits, 4, 8 and 16 for Shift,
// Alt and Ctrl, 32 for a move, 64 for the wheel (its button 0 up, 1 down),
// 128 for the buttons past the wheel.
constexpr int kModifierBits = 4 | 8 | 16;
constexpr int kWheelBit = 64;

std::optional<Key> lookUp(std::string_view bytes) {
  for (const Sequence& s : sequences())
    if (s.bytes == bytes) return s.key;
  // Keypad digits 1-8 in application mode: ESC O q .. ESC O x.
  if (bytes.size() == 3 && bytes[1] == 'O' && bytes[2] >= 'q' && bytes[2] <= 'x')
    return ord('1' + (bytes[2] - 'q'));
  return std::nullopt;
}

// ESC [ 1 ; 5 A -> ESC [ A and ESC [ 5 ; 3 ~ -> ESC [ 5 ~: the modifier
// parameter is dropped so a modified key acts as the plain key.
std::string withoutModifier(std::string_view csi) {
  std::string_view params = csi.substr(2, csi.size() - 3);
  char final = csi.back();
  auto semicolon = params.find(';');
  if (semicolon == std::string_view::npos) return std::string(csi);
  std::string_view first = params.substr(0, semicolon);
  std::string out = "\x1b[";
  if (!(first == "1" && final != '~')) out += first;
  out += final;
  return out;
}

}  // namespace

void KeyDecoder::feed(std::string_view bytes, TimePoint at) {
  if (bytes.empty()) return;
  pending_.append(bytes);
  lastArrival_ = at;
}

std::optional<TimePoint> KeyDecoder::waitingUntil() const {
  if (pending_.empty()) return std::nullopt;
  return lastArrival_ + kEscapeWait;
}

KeyDecoder::Match KeyDecoder::decodeEscape(Key& key, std::size_t& used) const {
  std::string_view p = pending_;
  if (p.size() < 2) return Match::kIncomplete;
  if (p[1] == 'O') {
    if (p.size() < 3) return Match::kIncomplete;
    used = 3;
    auto k = lookUp(p.substr(0, 3));
    if (!k) return Match::kDropped;
    key = *k;
    return Match::kKey;
  }
  if (p[1] == '[') {
    // The Linux console's F1-F5: ESC [ [ letter.
    if (p.size() >= 3 && p[2] == '[') {
      if (p.size() < 4) return Match::kIncomplete;
      used = 4;
      auto k = lookUp(p.substr(0, 4));
      if (!k) return Match::kDropped;
      key = *k;
      return Match::kKey;
    }
    // A control sequence: parameter bytes, intermediate bytes, one final byte.
    std::size_t i = 2;
    while (i < p.size() && p[i] >= 0x30 && p[i] <= 0x3F) ++i;
    while (i < p.size() && p[i] >= 0x20 && p[i] <= 0x2F) ++i;
    if (i == p.size()) return Match::kIncomplete;
    used = i + 1;
    const bool report = p.starts_with(kMouseReport);
    if (report && (p[i] == 'M' || p[i] == 'm')) return decodeMouse(p.substr(0, used), key);
    if (report && (p[i] < 0x40 || p[i] > 0x7E)) {
      // A report broken off by a byte that ends no sequence: the report is
      // dropped, the byte read afresh.
      used = i;
      return Match::kDropped;
    }
    if (p[i] < 0x40 || p[i] > 0x7E) {
      // Not a control sequence after all: only the Esc is taken.
      used = 1;
      key = ord(ascii::kEsc);
      return Match::kKey;
    }
    auto k = lookUp(withoutModifier(p.substr(0, used)));
    if (!k) return Match::kDropped;
    key = *k;
    return Match::kKey;
  }
  // Esc followed by anything else (Alt-key, or Esc typed before a key):
  // the Esc now, the rest on its own.
  used = 1;
  key = ord(ascii::kEsc);
  return Match::kKey;
}

KeyDecoder::Match KeyDecoder::decodeMouse(std::string_view report, Key& key) const {
  // Exactly three whole numbers, each of at most four digits.
  std::string_view params = report.substr(kMouseReport.size(), report.size() - 4);
  int values[3] = {0, 0, 0};
  int count = 0;
  int digits = 0;
  for (char c : params) {
    if (c == ';') {
      if (digits == 0 || ++count == 3) return Match::kDropped;
      digits = 0;
    } else if (c >= '0' && c <= '9' && digits < 4) {
      values[count] = values[count] * 10 + (c - '0');
      ++digits;
    } else {
      return Match::kDropped;
    }
  }
  if (digits == 0 || count != 2) return Match::kDropped;
  const int button = values[0] & ~kModifierBits;
  const bool press = report.back() == 'M';
  MouseEvent event;
  if (button == 0 && press) {
    event.action = MouseAction::kClick;
  } else if (button == kWheelBit && press) {
    event.action = MouseAction::kWheelUp;
  } else if (button == (kWheelBit | 1) && press) {
    event.action = MouseAction::kWheelDown;
  } else {
    // A release, a move, another button, the wheel turned sideways.
    return Match::kDropped;
  }
  event.column = values[1] - left_;
  event.row = values[2] - top_;
  if (event.row < 1 || event.row > Screen::kRows || event.column < 1 ||
      event.column > Screen::kColumns)
    return Match::kDropped;
  key = mouseKey(event);
  return Match::kKey;
}

std::size_t KeyDecoder::unfinishedReport() const {
  if (!std::string_view(pending_).starts_with(kMouseReport)) return 0;
  std::size_t i = kMouseReport.size();
  while (i < pending_.size() && pending_[i] >= 0x30 && pending_[i] <= 0x3F) ++i;
  return i == pending_.size() ? i : 0;
}

KeyDecoder::Match KeyDecoder::decodeUtf8(Key& key, std::size_t& used) const {
  Utf8Char c = larder::decodeUtf8(pending_);
  if (c.cutShort) return Match::kIncomplete;
  // A byte that starts no character is dropped alone; what follows it is
  // read afresh.
  used = c.length == 0 ? 1 : c.length;
  int code = c.length == 0 ? -1 : unicodeToCp437(c.ch);
  if (code < 0) return Match::kDropped;
  key = code == 0 ? ext(3) : ord(code);
  return Match::kKey;
}

std::optional<Key> KeyDecoder::next(TimePoint now) {
  while (!pending_.empty()) {
    auto b = static_cast<unsigned char>(pending_[0]);
    Key key;
    std::size_t used = 1;
    Match m = Match::kKey;
    if (b == kEsc) {
      m = decodeEscape(key, used);
    } else if (b >= 0x80 && utf8_) {
      m = decodeUtf8(key, used);
    } else if (b == 127 || b == 8) {
      key = ord(ascii::kBackspace);
    } else if (b == '\n' || b == '\r') {
      key = ord(ascii::kEnter);
    } else if (b == 0) {
      key = ext(3);  // Ctrl-@, as the PC gives it
    } else {
      key = ord(b);
    }
    if (m == Match::kIncomplete) {
      if (now < lastArrival_ + kEscapeWait) return std::nullopt;
      // Nothing more came: a report cut short, an Esc on its own, or a
      // broken character.
      if (std::size_t report = unfinishedReport()) {
        pending_.erase(0, report);
        continue;
      }
      if (b == kEsc) {
        pending_.erase(0, 1);
        return ord(ascii::kEsc);
      }
      pending_.erase(0, 1);
      continue;
    }
    pending_.erase(0, used);
    if (m == Match::kKey) return key;
  }
  return std::nullopt;
}

}  // namespace larder
