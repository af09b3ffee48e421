/*
 * Gives checkBook and four of the commands empty bodies that report no problems and return
 * success.
 */
#include "check.h"
#include "commands.h"
namespace larder::booktool {
std::vector<Problem> checkBook(const std::filesystem::path&) {
  return {};
}
int runCheck(const Args&) {
  return 0;
}
int runDump(const Args&) {
  return 0;
}
int runPages(const Args&) {
  return 0;
}
int runSearch(const Args&) {
  return 0;
}
}  // namespace larder::booktool
