/*
 * Both functions throw std::logic_error on every call and leave the reader untouched.
 */
#include "book/key_help.h"

#include <stdexcept>

namespace larder {
std::string keyHelpText(const Reader&) { throw std::logic_error("keyHelpText: not built yet"); }
void drawKeyHelp(Reader&) { throw std::logic_error("drawKeyHelp: not built yet"); }
}  // namespace larder
