#pragma once
// How the program ends: thrown by the quit command and by the stop on a bad
// page type, caught by runReader, which hands it to main.

#include <string>

namespace larder {

struct ProgramEnd {
  int status = 0;      // the process exit status
  std::string report;  // shown on the restored terminal; empty after a normal quit
  // After an error report: the file the reader was in (as the book names
  // it) and the record it last read there (0: none); empty otherwise.
  std::string file;
  long record = 0;
};

}  // namespace larder
