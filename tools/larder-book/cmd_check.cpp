// larder-book check [--strict] DIR

#include <algorithm>
#include <iostream>

#include "check.h"
#include "commands.h"

namespace larder::booktool {

// Prints each problem to standard error in the order checkBook returns them. One that fails the
// check does not end the loop, so the later ones are told too.
int runCheck(const Args& args) {
  if (wantsHelp(args, "check")) return 0;
  Args dir = positional(args, 1, "check", {"--strict"});
  bool strict = std::find(args.begin(), args.end(), "--strict") != args.end();
  auto problems = checkBook(dir[0]);
  bool fails = false;
  for (const auto& problem : problems) {
    std::cerr << problem.line() << "\n";
    // Once set, fails stays set, so a later note cannot undo an earlier error.
    fails = fails || failsCheck(problem, strict);
  }
  return fails ? 1 : 0;
}

}  // namespace larder::booktool
