#include "base/version.h"

namespace larder {

std::string_view projectVersion() {
  return LARDER_VERSION;
}

std::string versionNotice(std::string_view program) {
  std::string text(program);
  text += " ";
  text += projectVersion();
  text +=
      "\nCopyright (C) 2026 the Larder developers.\n"
      "License: MIT (Expat) <https://opensource.org/license/mit>.\n"
      "This is free software: you are free to change and redistribute it.\n"
      "There is NO WARRANTY, to the extent permitted by law.\n";
  return text;
}

}  // namespace larder
