// The reader in a terminal: started without arguments in the folder that
// holds the book. The terminal is given back before anything is printed;
// the error report of an ending by error follows on the normal screen.
#include <cstdio>
#include <exception>

#include "console/console.h"
#include "reader/startup.h"
#include "terminal/terminal_backend.h"

int main() {
  if (!larder::onTerminal()) {
    std::fputs("larder: needs a terminal on standard input and output\n", stderr);
    return 2;
  }
  larder::ProgramEnd end;
  try {
    larder::TerminalBackend backend;
    try {
      larder::Console console(backend);
      end = larder::runReader(console);
    } catch (...) {
      backend.restore();
      throw;
    }
    backend.restore();
  } catch (const std::exception& e) {
    std::fprintf(stderr, "larder: %s\n", e.what());
    return 1;
  }
  if (!end.report.empty()) {
    std::fprintf(stderr, "%s\n", end.report.c_str());
    if (end.status == 0) end.status = 1;
  }
  return end.status;
}
