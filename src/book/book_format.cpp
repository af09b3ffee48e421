#include "book/book_format.h"

#include <stdexcept>

namespace larder {
IssueRecord readIssueRecord(const Record&) { throw std::logic_error("readIssueRecord: not built yet"); }
PageHeader splitHeader(std::string_view, char) { throw std::logic_error("splitHeader: not built yet"); }
PageTrailer readTrailer(std::string_view) { throw std::logic_error("readTrailer: not built yet"); }
void readChoices(Reader&, std::string_view) { throw std::logic_error("readChoices: not built yet"); }
void beginPage(Reader&, int, long) { throw std::logic_error("beginPage: not built yet"); }
std::string readLine(Reader&) { throw std::logic_error("readLine: not built yet"); }
}  // namespace larder
