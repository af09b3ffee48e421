#pragma once
// Keys as the PC delivers them: an ordinary key is one character; an
// extended key is two, a zero byte followed by the key's scan code.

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
// The character code of an ordinary key, or the scan code of an extended one.
inline int keyCode(const Key& k) {
  return k.empty() ? -1 : static_cast<unsigned char>(k.back());
}

}  // namespace larder
