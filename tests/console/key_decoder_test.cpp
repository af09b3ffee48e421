#include "console/key_decoder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace larder {
namespace {

using std::chrono::milliseconds;

const TimePoint kStart{std::chrono::seconds(100)};

// Every key the decoder gives for bytes that arrived at once, asked for
// long enough afterwards that nothing is left waiting.
std::vector<Key> decodeAll(std::string_view bytes, bool utf8 = true) {
  KeyDecoder d(utf8);
  d.feed(bytes, kStart);
  std::vector<Key> keys;
  while (auto k = d.next(kStart + milliseconds(500))) keys.push_back(*k);
  return keys;
}

struct SequenceCase {
  const char* name;
  std::string bytes;
  Key key;
};

class KeySequences : public ::testing::TestWithParam<SequenceCase> {};

TEST_P(KeySequences, DecodeToThePcKey) {
  const SequenceCase& c = GetParam();
  KeyDecoder d;
  d.feed(c.bytes, kStart);
  // A whole sequence is a key at once: no Esc wait.
  auto k = d.next(kStart);
  ASSERT_TRUE(k.has_value());
  EXPECT_EQ(*k, c.key);
  EXPECT_FALSE(d.next(kStart + milliseconds(500)).has_value());
}

INSTANTIATE_TEST_SUITE_P(
    Terminals, KeySequences,
    ::testing::Values(SequenceCase{"F1_ss3", "\x1bOP", extendedKey(59)},
                      SequenceCase{"F4_ss3", "\x1bOS", extendedKey(62)},
                      SequenceCase{"F1_vt", "\x1b[11~", extendedKey(59)},
                      SequenceCase{"F5", "\x1b[15~", extendedKey(63)},
                      SequenceCase{"F6", "\x1b[17~", extendedKey(64)},
                      SequenceCase{"F10", "\x1b[21~", extendedKey(68)},
                      SequenceCase{"F3_linux", "\x1b[[C", extendedKey(61)},
                      SequenceCase{"ShiftF2_xterm", "\x1b[1;2Q", extendedKey(60)},
                      SequenceCase{"Up", "\x1b[A", extendedKey(scan::kUp)},
                      SequenceCase{"Down_app", "\x1bOB", extendedKey(scan::kDown)},
                      SequenceCase{"CtrlLeft", "\x1b[1;5D", extendedKey(scan::kLeft)},
                      SequenceCase{"Home_csi", "\x1b[H", extendedKey(scan::kHome)},
                      SequenceCase{"Home_vt", "\x1b[1~", extendedKey(scan::kHome)},
                      SequenceCase{"End_rxvt", "\x1b[8~", extendedKey(scan::kEnd)},
                      SequenceCase{"End_app", "\x1bOF", extendedKey(scan::kEnd)},
                      SequenceCase{"PgUp", "\x1b[5~", extendedKey(scan::kPgUp)},
                      SequenceCase{"ShiftPgDn", "\x1b[6;2~", extendedKey(scan::kPgDn)},
                      SequenceCase{"Ins", "\x1b[2~", extendedKey(scan::kIns)},
                      SequenceCase{"Del", "\x1b[3~", extendedKey(scan::kDel)},
                      SequenceCase{"KeypadCentre", "\x1b[E", extendedKey(scan::kCentre)},
                      SequenceCase{"KeypadEnter", "\x1bOM", ordinaryKey(13)},
                      SequenceCase{"KeypadSeven", "\x1bOw", ordinaryKey('7')},
                      SequenceCase{"KeypadPlus", "\x1bOk", ordinaryKey('+')},
                      SequenceCase{"ShiftTab", "\x1b[Z", extendedKey(15)},
                      SequenceCase{"Backspace127", "\x7f", ordinaryKey(8)},
                      SequenceCase{"Backspace8", "\x08", ordinaryKey(8)},
                      SequenceCase{"EnterCr", "\r", ordinaryKey(13)},
                      SequenceCase{"EnterLf", "\n", ordinaryKey(13)},
                      SequenceCase{"Letter", "a", ordinaryKey('a')},
                      SequenceCase{"CtrlAt", std::string(1, '\0'), extendedKey(3)},
                      SequenceCase{"EAcuteUtf8", "\xc3\xa9", ordinaryKey(130)},
                      SequenceCase{"PoundUtf8", "\xc2\xa3", ordinaryKey(156)}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(KeyDecoder, EscAloneComesOnlyAfterTheWait) {
  KeyDecoder d;
  d.feed("\x1b", kStart);
  EXPECT_FALSE(d.next(kStart).has_value());
  EXPECT_FALSE(d.next(kStart + KeyDecoder::kEscapeWait - milliseconds(1)).has_value());
  ASSERT_EQ(d.waitingUntil(), kStart + KeyDecoder::kEscapeWait);
  EXPECT_EQ(d.next(kStart + KeyDecoder::kEscapeWait), ordinaryKey(27));
  EXPECT_FALSE(d.waitingUntil().has_value());
}

TEST(KeyDecoder, SequenceSplitAcrossReadsIsOneKey) {
  KeyDecoder d;
  d.feed("\x1b", kStart);
  EXPECT_FALSE(d.next(kStart + milliseconds(5)).has_value());
  d.feed("[2", kStart + milliseconds(10));
  EXPECT_FALSE(d.next(kStart + milliseconds(20)).has_value());
  // The wait counts from the latest byte, so a slow link still joins up.
  d.feed("1~", kStart + milliseconds(45));
  EXPECT_EQ(d.next(kStart + milliseconds(45)), extendedKey(68));
  EXPECT_FALSE(d.next(kStart + milliseconds(500)).has_value());
}

TEST(KeyDecoder, SplitUtf8CharacterIsOneKey) {
  KeyDecoder d;
  d.feed("\xe2\x96", kStart);
  EXPECT_FALSE(d.next(kStart).has_value());
  d.feed("\x91", kStart + milliseconds(1));
  EXPECT_EQ(d.next(kStart + milliseconds(1)), ordinaryKey(176));  // ░
}

struct StreamCase {
  const char* name;
  std::string bytes;
  std::vector<Key> keys;
  bool utf8 = true;
};

class KeyStreams : public ::testing::TestWithParam<StreamCase> {};

TEST_P(KeyStreams, DecodeInOrder) {
  EXPECT_EQ(decodeAll(GetParam().bytes, GetParam().utf8), GetParam().keys);
}

INSTANTIATE_TEST_SUITE_P(
    Mixed, KeyStreams,
    ::testing::Values(
        StreamCase{"KeysAroundASequence",
                   "a\x1b[6~b",
                   {ordinaryKey('a'), extendedKey(scan::kPgDn), ordinaryKey('b')}},
        StreamCase{"TwoEscs", "\x1b\x1b", {ordinaryKey(27), ordinaryKey(27)}},
        StreamCase{"AltLetterIsEscThenLetter", "\x1bx", {ordinaryKey(27), ordinaryKey('x')}},
        StreamCase{"UnknownSequenceIsDropped", "\x1b[99~q", {ordinaryKey('q')}},
        StreamCase{"UnknownSs3IsDropped", "\x1bOzq", {ordinaryKey('q')}},
        StreamCase{"BrokenCsiGivesUpTheEsc",
                   "\x1b[\x01",
                   {ordinaryKey(27), ordinaryKey('['), ordinaryKey(1)}},
        StreamCase{"CharacterWithoutCp437IsDropped", "\xe2\x82\xac!", {ordinaryKey('!')}},
        StreamCase{"StrayContinuationIsDropped", "\x80z", {ordinaryKey('z')}},
        StreamCase{"TruncatedUtf8IsDropped", "\xc3", {}},
        StreamCase{"BrokenUtf8KeepsTheKeyAfterIt", "\xe2\x96z", {ordinaryKey('z')}},
        StreamCase{"OverlongFormIsNoKey", "\xc1\x81z", {ordinaryKey('z')}},  // an A in disguise
        StreamCase{"WithoutUtf8BytesPassThrough", "\xe9", {ordinaryKey(0xe9)}, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(KeyDecoder, ClearForgetsWaitingBytes) {
  KeyDecoder d;
  d.feed("ab\x1b", kStart);
  d.clear();
  EXPECT_FALSE(d.next(kStart + milliseconds(500)).has_value());
  EXPECT_FALSE(d.waitingUntil().has_value());
}

}  // namespace
}  // namespace larder
