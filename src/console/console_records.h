#pragma once
// The records of a file the console has open, as the book format reads them.

#include "bookfile/page_reader.h"
#include "console/console.h"

namespace larder {

class ConsoleRecords : public RecordSource {
 public:
  ConsoleRecords(Console& console, int fileNumber) : console_(console), fileNumber_(fileNumber) {}
  Record readRecord(long record) override { return console_.readRecord(fileNumber_, record); }

 private:
  Console& console_;
  int fileNumber_;
};

}  // namespace larder
