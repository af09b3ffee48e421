#include "reader/opening_screen.h"

#include <stdexcept>

namespace larder {
void showOpeningScreen(Reader&) { throw std::logic_error("showOpeningScreen: not built yet"); }
void openBook(Reader&) { throw std::logic_error("openBook: not built yet"); }
}  // namespace larder
