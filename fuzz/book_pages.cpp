// A book (ISSUE, LOGO.2) read and its pages drawn into the headless screen,
// from the first page and the contents page through every link and choice
// the drawn pages give, as the reader's keys would follow them.

#include <deque>
#include <set>

#include "base/error.h"
#include "bookfile/page_reader.h"
#include "fuzz_support.h"
#include "page/page_render.h"

using namespace larder;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::vector<std::string> parts = fuzz::splitParts(data, size, 2);
  const fuzz::FuzzFolder& dir = fuzz::folder();
  dir.clear();
  dir.write("ISSUE", parts[0]);
  if (!parts[1].empty()) dir.write("LOGO.2", parts[1]);

  fuzz::Session s;
  Reader& reader = s.reader;
  try {
    showTitlePage(s.console, reader.files, reader.layout.colourDisplay);
  } catch (const BasicError&) {
  }
  std::deque<int> toDraw = {kFirstPage};
  try {
    s.console.openRecords(kBookFile, kBookFileName);
    toDraw.push_back(readIssueRecord(s.console.readRecord(kBookFile, kIssueRecord)).contentsPage);
  } catch (const BasicError&) {
  }
  std::set<int> drawn;
  while (!toDraw.empty() && drawn.size() < 64) {
    int page = toDraw.front();
    toDraw.pop_front();
    if (!drawn.insert(page).second) continue;
    reader.nav.currentPage = page;
    try {
      showPage(s.console, reader.files, pageView(reader.nav, reader.search, reader.layout),
               reader.page);
    } catch (const BasicError&) {
      continue;  // the error trap would end the reader here
    }
    const PageDescription& p = reader.page;
    for (int next : {p.previousPage, p.nextPage, p.menuPage}) toDraw.push_back(next);
    FUZZ_CHECK(p.choiceKeys.size() <= p.choicePages.size());
    for (std::size_t i = 0; i < p.choiceKeys.size(); ++i) toDraw.push_back(p.choicePages[i]);
  }
  return 0;
}
