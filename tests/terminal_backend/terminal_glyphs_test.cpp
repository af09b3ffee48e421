// What the terminal back end sends for book bytes in each kind of locale,
// and the window-size request it sends a small terminal.
#include <gtest/gtest.h>

#include <climits>
#include <clocale>
#include <cstdlib>
#include <cwchar>
#include <filesystem>
#include <string>

#include "support/scenario.h"
#include "terminal/terminal_backend.h"

namespace larder {
namespace {

// The bytes the C library's conversion gives for a glyph in the current
// locale: what curses sends the terminal.
std::string sent(wchar_t glyph) {
  char bytes[MB_LEN_MAX];
  std::mbstate_t state{};
  std::size_t n = std::wcrtomb(bytes, glyph, &state);
  return n == static_cast<std::size_t>(-1) ? "" : std::string(bytes, n);
}

// Sets LC_CTYPE for one test and puts back the one before.
class CharacterLocale {
 public:
  explicit CharacterLocale(const char* name) : before_(std::setlocale(LC_CTYPE, nullptr)) {
    ok_ = std::setlocale(LC_CTYPE, name) != nullptr;
  }
  ~CharacterLocale() { std::setlocale(LC_CTYPE, before_.c_str()); }
  bool ok() const { return ok_; }

 private:
  std::string before_;
  bool ok_ = false;
};

struct GlyphCase {
  std::uint8_t code;
  wchar_t utf8;    // in a UTF-8 locale
  wchar_t latin1;  // in a Latin-1 locale
  wchar_t ascii;   // in the C locale
};

// é, ½ and ° are in Latin-1 and come out as themselves there; box drawing
// and shading are not and take their ASCII stand-ins.
constexpr GlyphCase kGlyphs[] = {
    {.code = 0x82, .utf8 = L'é', .latin1 = L'é', .ascii = L'e'},
    {.code = 0xAB, .utf8 = L'½', .latin1 = L'½', .ascii = L'/'},
    {.code = 0xF8, .utf8 = L'°', .latin1 = L'°', .ascii = L'o'},
    {.code = 0xE1, .utf8 = L'ß', .latin1 = L'ß', .ascii = L'B'},
    {.code = 0xC9, .utf8 = L'╔', .latin1 = L'+', .ascii = L'+'},
    {.code = 0xB1, .utf8 = L'▒', .latin1 = L'#', .ascii = L'#'},
    {.code = 'A', .utf8 = L'A', .latin1 = L'A', .ascii = L'A'},
};

TEST(TerminalGlyphs, ALatin1LocaleShowsItsOwnCharactersAndStandsInForTheRest) {
  // The locale is made for the test, in a folder of its own.
  testing::TempDir dir;
  std::string made = "localedef -i fr_FR -f ISO-8859-1 '" +
                     (dir.path() / "fr_FR.ISO-8859-1").string() + "' >/dev/null 2>&1";
  ASSERT_EQ(std::system(made.c_str()), 0) << "localedef could not make a Latin-1 locale";
  const char* oldPath = std::getenv("LOCPATH");
  std::string keptPath = oldPath != nullptr ? oldPath : "";
  ::setenv("LOCPATH", dir.path().c_str(), 1);
  {
    CharacterLocale latin1("fr_FR.ISO-8859-1");
    ASSERT_TRUE(latin1.ok());
    for (const GlyphCase& c : kGlyphs) {
      SCOPED_TRACE(static_cast<int>(c.code));
      EXPECT_EQ(shownGlyph(c.code), c.latin1);
      // One byte each, the character's own Latin-1 code.
      EXPECT_EQ(sent(shownGlyph(c.code)), std::string(1, static_cast<char>(c.latin1)));
    }
  }
  if (oldPath != nullptr) {
    ::setenv("LOCPATH", keptPath.c_str(), 1);
  } else {
    ::unsetenv("LOCPATH");
  }
}

TEST(TerminalGlyphs, UTF8ShowsEveryCharacterAndCAsciiStandIns) {
  {
    CharacterLocale utf8("C.UTF-8");
    ASSERT_TRUE(utf8.ok());
    for (const GlyphCase& c : kGlyphs) EXPECT_EQ(shownGlyph(c.code), c.utf8) << int(c.code);
  }
  CharacterLocale plain("C");
  ASSERT_TRUE(plain.ok());
  for (const GlyphCase& c : kGlyphs) EXPECT_EQ(shownGlyph(c.code), c.ascii) << int(c.code);
}

TEST(TerminalWindowSize, TheRequestAsksForAtLeast80By25) {
  struct Case {
    int rows, columns;
    const char* request;
  };
  const Case cases[] = {
      {.rows = 24, .columns = 80, .request = "\033[8;25;80t"},
      {.rows = 20, .columns = 60, .request = "\033[8;25;80t"},
      {.rows = 40, .columns = 70, .request = "\033[8;40;80t"},  // a larger side is kept
      {.rows = 24, .columns = 132, .request = "\033[8;25;132t"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(windowSizeRequest(c.rows, c.columns), c.request) << c.rows << " x " << c.columns;
}

}  // namespace
}  // namespace larder
