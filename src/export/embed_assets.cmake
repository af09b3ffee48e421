# Writes OUT, a C++ file that holds the site's style sheet and script as
# string constants: cmake -DCSS=... -DJS=... -DOUT=... -P embed_assets.cmake
file(READ ${CSS} css)
file(READ ${JS} js)
foreach(text css js)
  string(FIND "${${text}}" ")larder_asset\"" clash)
  if(NOT clash EQUAL -1)
    message(FATAL_ERROR "an asset holds the raw string's end mark")
  endif()
endforeach()
file(WRITE ${OUT}.tmp "// Made by embed_assets.cmake from src/export/assets; do not edit.\n"
  "#include \"export/site_assets.h\"\n\nnamespace larder {\n\n"
  "const std::string_view kSiteStyleSheet = R\"larder_asset(${css})larder_asset\";\n\n"
  "const std::string_view kSiteScript = R\"larder_asset(${js})larder_asset\";\n\n"
  "}  // namespace larder\n")
file(COPY_FILE ${OUT}.tmp ${OUT} ONLY_IF_DIFFERENT)
