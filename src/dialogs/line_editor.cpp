/*
 * Every call of editLine throws std::logic_error, without reading a key.
 */
#include "dialogs/line_editor.h"

#include <stdexcept>

namespace larder {
std::string editLine(Reader&, int) { throw std::logic_error("editLine: not built yet"); }
}  // namespace larder
