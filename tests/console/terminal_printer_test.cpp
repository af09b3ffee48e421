// Printing through a stand-in lp on PATH.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "base/error.h"
#include "support/scenario.h"
#include "terminal/lp_printer.h"

namespace larder {
namespace {

class LpPrinterTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const char* path = std::getenv("PATH");
    oldPath_ = path ? path : "";
    setenv("PATH", (dir_.path().string() + ":/usr/bin:/bin").c_str(), 1);
  }
  void TearDown() override { setenv("PATH", oldPath_.c_str(), 1); }

  void standIn(const std::string& script) {
    dir_.write("lp", "#!/bin/sh\n" + script + "\n");
    std::filesystem::permissions(dir_.path() / "lp", std::filesystem::perms::owner_all);
  }
  std::string job() const { return dir_.read("job"); }
  std::string jobPath() const { return (dir_.path() / "job").string(); }

  testing::TempDir dir_;
  std::string oldPath_;
};

TEST_F(LpPrinterTest, ALargeJobArrivesWholeWhileLpTalksBack) {
  // lp repeats every byte on its stdout: both pipes fill up unless the job
  // is fed and lp's output drained at the same time.
  standIn("tee '" + jobPath() + "'");
  std::string bytes;
  for (int i = 0; i < 300000; ++i) bytes += static_cast<char>('a' + i % 26);
  bytes += "\r\n\x1a\xdb";
  LpPrinter printer;
  printer.beginJob();
  printer.write(bytes.substr(0, 1000));
  printer.write(bytes.substr(1000));
  printer.endJob();
  EXPECT_EQ(job(), bytes.substr(0, bytes.size() - 1) + "\xe2\x96\x88");  // 219 is █
  EXPECT_EQ(printer.lastOutput().size(), job().size());
}

TEST_F(LpPrinterTest, ACancelledJobNeverReachesLp) {
  standIn("cat > '" + jobPath() + "'");
  LpPrinter printer;
  printer.beginJob();
  printer.write("half a page");
  printer.cancelJob();
  printer.endJob();
  EXPECT_FALSE(dir_.exists("job"));
}

TEST_F(LpPrinterTest, LpThatStopsReadingIsADeviceFault) {
  // Exits with success but without taking the job: the printout is lost.
  standIn("exec 0<&-; exit 0");
  LpPrinter printer;
  printer.beginJob();
  printer.write(std::string(1 << 20, 'x'));
  try {
    printer.endJob();
    FAIL() << "no error";
  } catch (const BasicError& e) {
    EXPECT_EQ(e.number, kDeviceFault);
  }
}

}  // namespace
}  // namespace larder
