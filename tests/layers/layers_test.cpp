// The source tree's layers only point down: every quoted #include in src/,
// tools/ and the test doubles names a header of the includer's own folder
// or of a layer on a lower level, as src/layers.txt lists them.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

struct Layer {
  int level = 0;
  std::string name;
  std::string folder;  // from the top of the tree
};

std::vector<Layer> readLayers(std::istream& in) {
  std::vector<Layer> layers;
  std::string line;
  while (std::getline(in, line)) {
    if (line.empty() || line[0] == '#') continue;
    std::istringstream fields(line);
    Layer layer;
    if (fields >> layer.level >> layer.name >> layer.folder) layers.push_back(layer);
  }
  return layers;
}

// The layer a file belongs to: the one whose folder holds it most closely.
const Layer* layerOf(const std::vector<Layer>& layers, const std::string& file) {
  const Layer* best = nullptr;
  for (const Layer& layer : layers) {
    if (file.rfind(layer.folder + "/", 0) == 0 &&
        (!best || layer.folder.size() > best->folder.size()))
      best = &layer;
  }
  return best;
}

// Why an include breaks the layers, or "" when it does not. A header named
// without a folder is the includer's own folder's.
std::string fault(const std::vector<Layer>& layers, const std::string& file,
                  const std::string& header) {
  const Layer* from = layerOf(layers, file);
  if (!from) return "the file is in no layer";
  std::size_t slash = header.find('/');
  if (slash == std::string::npos) return "";
  std::string folder = header.substr(0, slash);
  for (const Layer& to : layers) {
    if (to.name != folder) continue;
    if (to.name == from->name || to.level < from->level) return "";
    return "layer " + from->name + " (level " + std::to_string(from->level) + ") includes " +
           to.name + " (level " + std::to_string(to.level) + ")";
  }
  return "\"" + folder + "\" is no layer";
}

// Every broken include of the files under the given folders, as
// "file:line: why".
std::vector<std::string> brokenIncludes(const fs::path& top, const std::vector<Layer>& layers,
                                        const std::vector<std::string>& folders) {
  static const std::regex include(R"(^\s*#\s*include\s*"([^"]+)\")");
  std::vector<std::string> faults;
  for (const std::string& folder : folders) {
    for (const auto& entry : fs::recursive_directory_iterator(top / folder)) {
      std::string ext = entry.path().extension().string();
      if (!entry.is_regular_file() || (ext != ".h" && ext != ".cpp")) continue;
      std::string file = fs::relative(entry.path(), top).generic_string();
      std::ifstream in(entry.path());
      std::string line;
      for (int number = 1; std::getline(in, line); ++number) {
        std::smatch m;
        if (!std::regex_search(line, m, include)) continue;
        if (std::string why = fault(layers, file, m[1]); !why.empty())
          faults.push_back(file + ":" + std::to_string(number) + ": " + why);
      }
    }
  }
  return faults;
}

TEST(Layers, EveryIncludeOfTheTreePointsDown) {
  fs::path top(LARDER_SOURCE_DIR);
  std::ifstream table(top / "src/layers.txt");
  ASSERT_TRUE(table) << "src/layers.txt cannot be read";
  std::vector<Layer> layers = readLayers(table);
  ASSERT_FALSE(layers.empty());
  for (const Layer& layer : layers)
    EXPECT_TRUE(fs::is_directory(top / layer.folder)) << layer.folder << " is no folder";

  std::vector<std::string> faults = brokenIncludes(top, layers, {"src", "tools", "tests/doubles"});
  std::string all;
  for (const std::string& f : faults) all += f + "\n";
  EXPECT_TRUE(faults.empty()) << all;
}

TEST(Layers, TheRuleAllowsOwnFolderAndLowerLevelsOnly) {
  std::istringstream table(
      "# level name folder\n"
      "0 base src/base\n"
      "1 console src/console\n"
      "2 state src/state\n"
      "2 terminal src/terminal\n"
      "3 reader src/reader\n"
      "4 programs src\n");
  std::vector<Layer> layers = readLayers(table);
  struct Case {
    const char* file;
    const char* header;
    bool allowed;
  };
  const Case cases[] = {
      {"src/state/a.cpp", "base/error.h", true},             // lower level
      {"src/state/a.cpp", "state/a.h", true},                // own folder
      {"src/state/a.cpp", "a.h", true},                      // own folder, no folder named
      {"src/state/deep/v.cpp", "state/a.h", true},           // a sub-folder is its folder's
      {"src/main.cpp", "reader/startup.h", true},            // the top folder is the top layer
      {"src/console/c.cpp", "state/reader_state.h", false},  // up one level
      {"src/base/e.cpp", "reader/startup.h", false},         // up several
      {"src/state/a.cpp", "terminal/t.h", false},            // across one level
      {"src/state/a.cpp", "support/scenario.h", false},      // no layer
      {"docs/x.cpp", "base/error.h", false},                 // a file in no layer
  };
  for (const Case& c : cases)
    EXPECT_EQ(fault(layers, c.file, c.header).empty(), c.allowed) << c.file << " " << c.header;
  EXPECT_EQ(fault(layers, "src/console/c.cpp", "state/reader_state.h"),
            "layer console (level 1) includes state (level 2)");
}

}  // namespace
