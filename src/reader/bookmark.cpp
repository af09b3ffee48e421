#include "reader/bookmark.h"

#include <stdexcept>

namespace larder {
bool chooseFirstPage(Reader&) { throw std::logic_error("chooseFirstPage: not built yet"); }
void quitReader(Reader&) { throw std::logic_error("quitReader: not built yet"); }
}  // namespace larder
