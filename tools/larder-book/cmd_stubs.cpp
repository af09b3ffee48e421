#include "commands.h"
namespace larder::booktool {
int runDump(const Args&) {
  return 0;
}
int runSearch(const Args&) {
  return 0;
}
}  // namespace larder::booktool
