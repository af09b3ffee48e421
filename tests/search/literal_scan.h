#pragma once
// The scan done the plain way, for comparison: one record at a time, every
// page's text joined, every form of every term looked for in it; and the
// search core's scan run to the same outcome (fastScan).

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "base/files.h"
#include "search/scan_core.h"
#include "search/term_table.h"

namespace larder::testing {

struct ScanOutcome {
  bool hit = false;
  int hitPage = 0;
  int scanRecord = 0;
  long lastProgress = -1;  // the last per cent shown; -1 when none was
  bool operator==(const ScanOutcome&) const = default;
};

inline ScanOutcome literalScan(const std::vector<std::uint8_t>& file, int scanRecord, int hitPage,
                               const std::vector<SearchTerm>& terms, const std::string& types) {
  ScanOutcome out{false, hitPage, scanRecord, -1};
  const double count = static_cast<double>(file.size()) / 128.0;
  auto beyond = [&](int r) { return r > count || r > 32767; };
  auto record = [&](int r) {
    std::string rec(128, '\0');
    for (std::size_t i = 0; i < 128; ++i) {
      std::size_t at = static_cast<std::size_t>(r - 1) * 128 + i;
      if (at < file.size()) rec[i] = static_cast<char>(file[at]);
    }
    return rec;
  };
  for (;;) {
    if (beyond(out.scanRecord)) return out;
    out.hitPage = out.scanRecord;
    std::string text = record(out.scanRecord++);
    bool lastPage = false;
    for (;;) {
      if (beyond(out.scanRecord)) {
        lastPage = true;
        break;
      }
      std::string rec = record(out.scanRecord);
      if (rec[0] == 'H') break;
      text += rec;
      ++out.scanRecord;
    }
    bool all = true;
    for (const SearchTerm& t : terms) {
      bool found = false;
      for (const std::string* form : {&t.upper, &t.lower, &t.capitalised}) {
        if (text.find(*form) != std::string::npos) found = true;
      }
      all = all && found;
    }
    std::size_t sep = text.find('\x1c');
    std::size_t at = sep == std::string::npos ? 4 : sep + 5;
    char type = at < text.size() ? text[at] : '\0';
    if (all && type != '\0' && types.find(type) != std::string::npos &&
        text.rfind("HINDEX", 0) != 0) {
      out.hit = true;
      return out;
    }
    if (lastPage) return out;
    out.lastProgress = static_cast<long>(std::floor(static_cast<double>(out.scanRecord) /
                                                    static_cast<double>(file.size()) * 12800.0));
  }
}

// The search core's scan from start, read in blocks of blockRecords, to its
// next hit or its end.
inline ScanOutcome fastScan(const std::vector<std::uint8_t>& bytes, int start, int hitPage,
                            const std::vector<SearchTerm>& terms, const std::string& types,
                            int blockRecords) {
  MemoryFile file(bytes);
  PageScan scan = beginScan(file, start, terms, types, blockRecords);
  ScanOutcome out{false, hitPage, start, -1};
  if (!hasPages(scan)) return out;
  for (;;) {
    ScanStep step = scanStep(scan);
    if (step.progressRecord)
      out.lastProgress = progressFigure(step.progressRecord, scan.fileLength);
    if (step.result == ScanResult::kGoingOn) continue;
    out.hit = step.result == ScanResult::kHit;
    out.hitPage = pageRecord(scan);
    out.scanRecord = followingRecord(scan);
    return out;
  }
}

}  // namespace larder::testing
