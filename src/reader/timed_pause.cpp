/*
 * A call to waitSeconds throws std::logic_error without reading either argument.
 */
#include "reader/timed_pause.h"

#include <stdexcept>

namespace larder {
void waitSeconds(Reader&, int) { throw std::logic_error("waitSeconds: not built yet"); }
}  // namespace larder
