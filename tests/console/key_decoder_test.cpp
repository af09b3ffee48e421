/*
 * Checks how raw terminal bytes become PC keys. Bytes are fed with the time they arrived, and keys
 * are asked for with a time of their own, so the wait that tells a lone Esc from the start of a
 * sequence is tested without sleeping. Tables cover single sequences, mixed streams and mouse
 * reports, while separate tests cover input split over several reads. A decoder keeps unfinished
 * bytes between calls, so each case starts with a new one.
 */
#include "console/key_decoder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace larder {
namespace {

using std::chrono::milliseconds;

// The start is arbitrary; the tests depend only on offsets from it.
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

// One byte sequence that must give exactly one key. The name becomes part of the test's name, so
// it must be unique in the table and hold only letters, digits and underscores. The bytes are a
// std::string because a case may contain a zero byte.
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
  // Stops the test here on failure, since the next line dereferences the key.
  ASSERT_TRUE(k.has_value());
  EXPECT_EQ(*k, c.key);
  // Asking again much later shows that no byte of the sequence stayed behind to come out as a key.
  EXPECT_FALSE(d.next(kStart + milliseconds(500)).has_value());
}

// Terminals send different bytes for the same key, so several rows share one result. F1 to F10 are
// codes 59 to 68, which makes "[21~" F10. Shift and Ctrl parameters are ignored: "[1;5D" is plain
// Left. UTF-8 characters become their code page 437 bytes, é being 130. Ctrl-@ is built with an
// explicit length because a literal holding only a zero byte would convert to an empty string.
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
  // One millisecond short of the wait, the Esc may still be the start of a sequence.
  EXPECT_FALSE(d.next(kStart + KeyDecoder::kEscapeWait - milliseconds(1)).has_value());
  // Tells the caller when to ask again. At exactly that moment the Esc is given out, so the limit
  // is inclusive.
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
  // The three pieces join into "[21~" after the Esc, which is F10. The last one came 45 ms after
  // the first but only 35 ms after the second.
  EXPECT_EQ(d.next(kStart + milliseconds(45)), extendedKey(68));
  EXPECT_FALSE(d.next(kStart + milliseconds(500)).has_value());
}

TEST(KeyDecoder, SplitUtf8CharacterIsOneKey) {
  KeyDecoder d;
  d.feed("\xe2\x96", kStart);
  // Two bytes of a three-byte character are held back, neither dropped nor turned into keys of
  // their own.
  EXPECT_FALSE(d.next(kStart).has_value());
  d.feed("\x91", kStart + milliseconds(1));
  EXPECT_EQ(d.next(kStart + milliseconds(1)), ordinaryKey(176));  // ░
}

// Bytes that arrive in one read, and all the keys they must give, in order. An empty list means
// that everything is dropped.
struct StreamCase {
  const char* name;
  std::string bytes;
  std::vector<Key> keys;
  // When false, a byte above 127 is a key as it stands instead of part of a UTF-8 character.
  bool utf8 = true;
};

class KeyStreams : public ::testing::TestWithParam<StreamCase> {};

TEST_P(KeyStreams, DecodeInOrder) {
  EXPECT_EQ(decodeAll(GetParam().bytes, GetParam().utf8), GetParam().keys);
}

// A well-formed sequence with no known key is dropped whole, but one broken by a wrong byte gives
// its bytes up as separate keys: Esc, '[' and 1. A broken character is dropped without taking the
// key after it, so 'z' survives. The bytes C1 81 would decode to 0x41, the letter A, in two bytes
// where one is enough, and must be refused.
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
  // Leaves two finished keys and one Esc still waiting, so that clear has both kinds to forget.
  d.feed("ab\x1b", kStart);
  d.clear();
  EXPECT_FALSE(d.next(kStart + milliseconds(500)).has_value());
  EXPECT_FALSE(d.waitingUntil().has_value());
}

}  // namespace
}  // namespace larder

namespace larder {
namespace {

// The click expected at a screen cell, row first and counted from 1. Reports give the column
// first.
Key click(int row, int column) {
  return mouseKey({MouseAction::kClick, row, column});
}

// SGR mouse reports, each fed whole (or cut short) to a decoder whose screen
// stands at the terminal's cell (3, 11) (origin 2, 10), followed by the
// letter x: the keys that come out.
struct MouseCase {
  const char* name;
  std::string bytes;
  std::vector<Key> keys;
};

class MouseReports : public ::testing::TestWithParam<MouseCase> {};

TEST_P(MouseReports, BecomeMouseKeysForTheScreensCells) {
  const MouseCase& c = GetParam();
  KeyDecoder d;
  // The origin is subtracted from the reported cell: "20;5" is column 20, row 5, which becomes row
  // 3, column 10.
  d.setScreenOrigin(2, 10);
  // The letter goes in with the report, so a report that is dropped must end in the right place
  // and not swallow the key behind it.
  d.feed(c.bytes + "x", kStart);
  std::vector<Key> keys;
  while (auto k = d.next(kStart + milliseconds(500))) keys.push_back(*k);
  std::vector<Key> expected = c.keys;
  expected.push_back(ordinaryKey('x'));
  EXPECT_EQ(keys, expected);
  // No piece of a report may come out as an extended key.
  for (const Key& k : keys) EXPECT_TRUE(isMouse(k) || k.size() == 1) << c.name;
}

// The edges follow from the origin: column 90, row 27 is the last cell (25, 80), while column 91
// or row 28 is outside and gives nothing. Modifier bits are ignored: 24 is the left button plus 8
// and 16, and 81 is wheel down, 65, plus 16. Releases, moves and other buttons give no key. Unlike
// the broken sequence among the streams, a broken report gives up neither its Esc nor its '[',
// only the control byte that broke it.
INSTANTIATE_TEST_SUITE_P(
    Sgr, MouseReports,
    ::testing::Values(
        MouseCase{"LeftPress", "\x1b[<0;11;3M", {click(1, 1)}},
        MouseCase{"LastCell", "\x1b[<0;90;27M", {click(25, 80)}},
        MouseCase{"Release", "\x1b[<0;20;5m", {}},
        MouseCase{"PressAndRelease", "\x1b[<0;20;5M\x1b[<0;20;5m", {click(3, 10)}},
        MouseCase{"MiddleAndRight", "\x1b[<1;20;5M\x1b[<2;20;5M", {}},
        MouseCase{"WheelUp", "\x1b[<64;50;14M", {mouseKey({MouseAction::kWheelUp, 12, 40})}},
        MouseCase{"WheelDown", "\x1b[<65;50;14M", {mouseKey({MouseAction::kWheelDown, 12, 40})}},
        MouseCase{"WheelSideways", "\x1b[<66;50;14M\x1b[<67;50;14M", {}},
        MouseCase{"ShiftClick", "\x1b[<4;20;5M", {click(3, 10)}},
        MouseCase{"AltCtrlClick", "\x1b[<24;20;5M", {click(3, 10)}},
        MouseCase{"CtrlWheel", "\x1b[<81;20;5M", {mouseKey({MouseAction::kWheelDown, 3, 10})}},
        MouseCase{"Move", "\x1b[<32;20;5M\x1b[<35;20;5M", {}},
        MouseCase{"ExtraButton", "\x1b[<128;20;5M", {}},
        MouseCase{"LeftOfTheScreen", "\x1b[<0;10;5M", {}},
        MouseCase{"AboveTheScreen", "\x1b[<0;20;2M", {}},
        MouseCase{"RightOfTheScreen", "\x1b[<0;91;5M", {}},
        MouseCase{"BelowTheScreen", "\x1b[<0;20;28M", {}},
        MouseCase{"CellZero", "\x1b[<0;0;0M", {}},
        MouseCase{"HugeNumbers", "\x1b[<0;99999;99999M", {}},
        MouseCase{"TwoParameters", "\x1b[<0;20M", {}},
        MouseCase{"FourParameters", "\x1b[<0;20;5;1M", {}},
        MouseCase{"EmptyParameter", "\x1b[<0;;5M", {}},
        MouseCase{"OtherFinal", "\x1b[<0;20;5~", {}},
        MouseCase{"BrokenByAControlByte", "\x1b[<0;20\x01", {ordinaryKey(1)}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(KeyDecoder, AMouseReportSplitOverReadsIsPutTogetherAndOneCutShortIsDroppedWhole) {
  KeyDecoder d;
  d.feed("\x1b[<0;5", kStart);
  EXPECT_FALSE(d.next(kStart + milliseconds(10)).has_value());
  d.feed(";7M", kStart + milliseconds(20));
  // With no origin set the cell is taken as reported: column 5, row 7.
  EXPECT_EQ(d.next(kStart + milliseconds(20)), click(7, 5));

  // The rest never comes: after the wait nothing of it is a key, not even
  // the Esc, and the key typed next is read as itself.
  for (std::string cut : {"\x1b[<0;5;", "\x1b[<64", "\x1b[<"}) {
    d.feed(cut, kStart + milliseconds(30));
    // Ten milliseconds after the bytes the report may still be completed; by 70 ms the wait is
    // over. The message leaves out the leading Esc so that it prints cleanly.
    EXPECT_FALSE(d.next(kStart + milliseconds(40)).has_value()) << cut.substr(1);
    EXPECT_FALSE(d.next(kStart + milliseconds(100)).has_value()) << cut.substr(1);
    // Nothing may be left pending, or the "q" below would be joined to the remains of the report.
    EXPECT_FALSE(d.waitingUntil().has_value());
    d.feed("q", kStart + milliseconds(200));
    EXPECT_EQ(d.next(kStart + milliseconds(200)), ordinaryKey('q'));
  }
}

// Callers tell the kinds of key apart by these tests, so a mouse key must fail both the extended
// check and the one-byte length of an ordinary key. The events include two opposite corners of the
// screen, and each must come back unchanged.
TEST(MouseKeys, AreNeitherOrdinaryNorExtendedAndCarryTheirEvent) {
  for (MouseEvent e :
       {MouseEvent{MouseAction::kClick, 1, 1}, MouseEvent{MouseAction::kWheelUp, 25, 80},
        MouseEvent{MouseAction::kWheelDown, 24, 79}}) {
    Key k = mouseKey(e);
    EXPECT_FALSE(isExtended(k));
    EXPECT_NE(k.size(), 1u);
    EXPECT_EQ(keyCode(k), 255);
    EXPECT_EQ(mouseEvent(k), e);
  }
  // Asking another kind of key for its mouse event gives nothing and is no error.
  EXPECT_FALSE(mouseEvent(extendedKey(scan::kEnd)).has_value());
  EXPECT_FALSE(mouseEvent(ordinaryKey('a')).has_value());
}

}  // namespace
}  // namespace larder
