#include "book/page_render.h"

#include <stdexcept>

namespace larder {
void showPage(Reader&) { throw std::logic_error("showPage: not built yet"); }
void showTitlePage(Reader&) { throw std::logic_error("showTitlePage: not built yet"); }
void clearPageArea(Reader&) { throw std::logic_error("clearPageArea: not built yet"); }
std::string drawPageLines(Reader&) { throw std::logic_error("drawPageLines: not built yet"); }
}  // namespace larder
