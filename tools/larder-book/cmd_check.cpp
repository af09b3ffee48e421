// larder-book check DIR

#include <iostream>

#include "check.h"
#include "commands.h"

namespace larder::booktool {

int runCheck(const Args& args) {
  if (wantsHelp(args, "check")) return 0;
  Args dir = positional(args, 1, "check");
  auto problems = checkBook(dir[0]);
  for (const auto& problem : problems) std::cerr << problem.line() << "\n";
  return problems.empty() ? 0 : 1;
}

}  // namespace larder::booktool
