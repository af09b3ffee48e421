#pragma once
// The shared style sheet and script of an exported site, from
// src/export/assets, built into the program.

#include <string_view>

namespace larder {

extern const std::string_view kSiteStyleSheet;  // larder.css
extern const std::string_view kSiteScript;      // larder.js

}  // namespace larder
