#include "reader/page_loop.h"

#include <stdexcept>

namespace larder {
void runPageLoop(Reader&) { throw std::logic_error("runPageLoop: not built yet"); }
void readCommandKey(Reader&) { throw std::logic_error("readCommandKey: not built yet"); }
}  // namespace larder
