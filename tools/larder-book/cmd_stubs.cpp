#include "commands.h"
namespace larder::booktool {
int runSearch(const Args&) {
  return 0;
}
}  // namespace larder::booktool
