#include "dialogs/text_viewer.h"

#include <stdexcept>

namespace larder {
void viewTextFile(Reader&, std::string_view) { throw std::logic_error("viewTextFile: not built yet"); }
}  // namespace larder
