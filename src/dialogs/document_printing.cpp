#include "dialogs/document_printing.h"

#include <stdexcept>

namespace larder {
void printDocument(Reader&) { throw std::logic_error("printDocument: not built yet"); }
}  // namespace larder
