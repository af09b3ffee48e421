#include "dialogs/page_printing.h"

#include <string>

#include "state/error_trap.h"

namespace larder {

namespace {

constexpr int kFirstRow = 2;
constexpr int kLastRow = 23;
constexpr int kColumns = 80;
// Wide enough that an 80-character row and its line end stay one printer line.
constexpr int kWideWidth = 132;
// The width in force everywhere else.
constexpr int kNormalWidth = 80;

// Row r as plain ASCII: codes outside 32-126 (box drawing, arrows, shades,
// accented letters, control codes) become "*".
std::string rowAsAscii(const Console& con, int row) {
  std::string line(kColumns, ' ');
  for (int column = 1; column <= kColumns; ++column) {
    std::uint8_t code = con.cellChar(row, column);
    line[static_cast<std::size_t>(column - 1)] =
        code >= 32 && code <= 126 ? static_cast<char>(code) : '*';
  }
  return line;
}

void sendScreenRows(Console& con) {
  con.printerWidth(kWideWidth);
  for (int row = kFirstRow; row <= kLastRow; ++row) {
    con.printerText(rowAsAscii(con, row));
    con.printerLine("");
  }
  con.printerWidth(kNormalWidth);
  con.printerEndJob();
}

}  // namespace

void printScreenPage(Console& con) {
  // Each attempt prints the page from its top. A failed one leaves no
  // half-made job behind and the width as everything else expects it.
  retryAtNotice(
      con, Notice::kPrinter, [&] { sendScreenRows(con); },
      [&] {
        con.printerCancelJob();
        con.printerWidth(kNormalWidth);
      });
}

}  // namespace larder
