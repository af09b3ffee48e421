#pragma once
// What --version prints for either program, in the GNU form: the name and
// the project's version, the copyright line, the licence.

#include <string>
#include <string_view>

namespace larder {

// The project's version ("0.1.0").
std::string_view projectVersion();

// "PROGRAM VERSION", then the copyright and licence lines, each ended by a
// line feed.
std::string versionNotice(std::string_view program);

}  // namespace larder
