// How long the text viewer takes to open a long document and to move through
// it, over the headless back end. The document comes from LARDER_VIEWER_DOC
// when it is set (bench/viewer_figures.sh passes the file it also times a
// reference tool on); otherwise one is made in a temporary folder.
//
// Open: viewTextFile up to its first key and out again (the pass that finds
// the lines, the frame, the window), Esc as the only key. Page move: the window moved 18 lines and
// drawn again, at tops spread over the whole document. Reference: the same
// file read line by line with std::getline into a vector.

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "console/console.h"
#include "console/keys.h"
#include "dialogs/text_viewer.h"
#include "dialogs/viewer_window.h"
#include "headless/headless_backend.h"
#include "state/reader_state.h"

namespace {

namespace fs = std::filesystem;

// A recipe-like line of about 70 characters.
std::string documentLine(long i) {
  return "Line " + std::to_string(i) +
         ": a pinch of salt, two cups of flour, stir well until smooth.";
}

// The folder and name of a document of the given number of lines.
struct Document {
  fs::path folder;
  std::string name;
};

Document documentOf(long lines) {
  static std::map<long, Document> made;
  if (auto it = made.find(lines); it != made.end()) return it->second;
  Document doc;
  const char* given = std::getenv("LARDER_VIEWER_DOC");
  if (given && lines == 100000) {
    doc.folder = fs::path(given).parent_path();
    doc.name = fs::path(given).filename().string();
  } else {
    doc.folder = fs::temp_directory_path() / ("larder-bench-" + std::to_string(lines));
    fs::create_directories(doc.folder);
    doc.name = "BENCH.DOC";
    std::ofstream out(doc.folder / doc.name, std::ios::binary);
    for (long i = 0; i < lines; ++i) out << documentLine(i) << "\r\n";
  }
  made[lines] = doc;
  return doc;
}

void BM_OpenDocument(benchmark::State& state) {
  Document doc = documentOf(state.range(0));
  larder::HeadlessBackend backend(doc.folder);
  larder::Console console(backend, backend.faultyFiles(), backend);
  larder::Reader reader(console);
  for (auto _ : state) {
    backend.key(larder::ordinaryKey(larder::ascii::kEsc));
    larder::viewTextFile(console, reader.viewer, reader.layout, reader.page, doc.name);
  }
  if (!backend.scriptDone()) state.SkipWithError("the viewer did not open the document");
  state.counters["lines"] = static_cast<double>(state.range(0));
}

void BM_PageMove(benchmark::State& state) {
  Document doc = documentOf(state.range(0));
  larder::HeadlessBackend backend(doc.folder);
  larder::Console console(backend, backend.faultyFiles(), backend);
  larder::Reader reader(console);
  // Opens the document and leaves it loaded: the key script ends at the
  // first key the viewer waits for.
  try {
    larder::viewTextFile(console, reader.viewer, reader.layout, reader.page, doc.name);
  } catch (const larder::ScriptEnded&) {
  }
  const int n = larder::docLineCount(reader.viewer);
  for (auto _ : state) {
    reader.viewer.docTop += larder::kViewerPageStep;
    if (reader.viewer.docTop >= n - larder::kViewerPageStep) reader.viewer.docTop = 0;
    larder::redrawDocWindow(console, reader.viewer);
    benchmark::DoNotOptimize(console.cellChar(3, 1));
  }
  state.counters["lines"] = static_cast<double>(n);
}

void BM_ReferenceGetline(benchmark::State& state) {
  Document doc = documentOf(state.range(0));
  for (auto _ : state) {
    std::ifstream in(doc.folder / doc.name, std::ios::binary);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(std::move(line));
    benchmark::DoNotOptimize(lines.data());
  }
  state.counters["lines"] = static_cast<double>(state.range(0));
}

}  // namespace

BENCHMARK(BM_OpenDocument)->Arg(100)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PageMove)->Arg(100)->Arg(100000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ReferenceGetline)->Arg(100000)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
