#pragma once
// Keys as the PC delivers them: an ordinary key is one character; an
// extended key is two, a zero byte followed by the key's scan code. A mouse
// report travels among them as a key of a third kind (see MouseEvent).

#include <optional>
#include <string>

namespace larder {

using Key = std::string;

namespace scan {
inline constexpr int kF1 = 59, kF2 = 60, kF3 = 61, kF4 = 62, kF5 = 63, kF6 = 64, kF7 = 65, kF8 = 66,
                     kF9 = 67, kF10 = 68;
inline constexpr int kHome = 71, kUp = 72, kPgUp = 73, kLeft = 75, kCentre = 76, kRight = 77,
                     kEnd = 79, kDown = 80, kPgDn = 81, kIns = 82, kDel = 83;
}  // namespace scan

namespace ascii {
inline constexpr int kBackspace = 8, kTab = 9, kEnter = 13, kEsc = 27;
}  // namespace ascii

inline Key ordinaryKey(int code) {
  return Key(1, static_cast<char>(code));
}
inline Key extendedKey(int scanCode) {
  Key k(2, '\0');
  k[1] = static_cast<char>(scanCode);
  return k;
}
inline bool isExtended(const Key& k) {
  return k.size() == 2 && k[0] == '\0';
}
// The character code of an ordinary key, or the scan code of an extended one
// (255, no key's, for a mouse key).
inline int keyCode(const Key& k) {
  return k.empty() ? -1 : static_cast<unsigned char>(k.back());
}

// What the mouse did at a cell of the 80 x 25 screen: a press of its first
// (left) button, or a turn of the wheel. Releases, moves and the other
// buttons are no events of the reader's; modifier keys held meanwhile are
// passed over, as a modified key acts as the plain key.
enum class MouseAction : char { kClick = 1, kWheelUp = 2, kWheelDown = 3 };
struct MouseEvent {
  MouseAction action = MouseAction::kClick;
  int row = 1;     // 1 to 25
  int column = 1;  // 1 to 80
  bool operator==(const MouseEvent&) const = default;
};

// A mouse event as a key: a zero byte, the action, the row, the column and
// the byte 255, so that it is neither ordinary nor extended and its key code
// is no key's.
inline constexpr char kMouseKeyEnd = '\xFF';
inline Key mouseKey(const MouseEvent& e) {
  return Key{'\0', static_cast<char>(e.action), static_cast<char>(e.row),
             static_cast<char>(e.column), kMouseKeyEnd};
}
inline bool isMouse(const Key& k) {
  return k.size() == 5 && k[0] == '\0' && k[4] == kMouseKeyEnd;
}
inline std::optional<MouseEvent> mouseEvent(const Key& k) {
  if (!isMouse(k)) return std::nullopt;
  return MouseEvent{static_cast<MouseAction>(k[1]), static_cast<unsigned char>(k[2]),
                    static_cast<unsigned char>(k[3])};
}
// The key a turn of the wheel stands for where the wheel turns pages: PgUp
// away from the user, PgDn towards; empty for a click.
inline std::optional<Key> wheelPageKey(const MouseEvent& mouse) {
  if (mouse.action == MouseAction::kWheelUp) return extendedKey(scan::kPgUp);
  if (mouse.action == MouseAction::kWheelDown) return extendedKey(scan::kPgDn);
  return std::nullopt;
}

}  // namespace larder
