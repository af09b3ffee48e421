/*
 * Makes each of the three search entry points throw a std::logic_error that names it, leaving the
 * Reader untouched.
 */
#include "search/search_dialog.h"

#include <stdexcept>

namespace larder {
bool startSearch(Reader&) { throw std::logic_error("startSearch: not built yet"); }
void continueSearch(Reader&) { throw std::logic_error("continueSearch: not built yet"); }
void scanBook(Reader&) { throw std::logic_error("scanBook: not built yet"); }
}  // namespace larder
