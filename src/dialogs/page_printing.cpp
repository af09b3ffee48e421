#include "dialogs/page_printing.h"

#include <stdexcept>

namespace larder {
void printScreenPage(Reader&) { throw std::logic_error("printScreenPage: not built yet"); }
}  // namespace larder
