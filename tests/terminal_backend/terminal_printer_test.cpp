// Printing through a stand-in lp on PATH.
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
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

TEST_F(LpPrinterTest, EachWriteReachesLpWhileTheJobIsOpen) {
  standIn("cat > '" + jobPath() + "'");
  LpPrinter printer;
  printer.beginJob();
  printer.write("first line\r\n");
  // lp has the line before the job ends: the printout streams.
  for (int i = 0; i < 500 && job().size() < 12; ++i) usleep(10000);
  EXPECT_EQ(job(), "first line\r\n");
  printer.write("second\r\n");
  printer.endJob();
  EXPECT_EQ(job(), "first line\r\nsecond\r\n");
}

TEST_F(LpPrinterTest, ACancelledJobNeverReachesThePrinter) {
  // The stand-in files its job once its input has ended, as a spooler does;
  // cancelling stops it, and what it started, before that.
  standIn("cat > '" + jobPath() + ".part' && mv '" + jobPath() + ".part' '" + jobPath() + "'");
  LpPrinter printer;
  printer.beginJob();
  printer.write("half a page");
  printer.cancelJob();
  printer.endJob();
  usleep(100000);
  EXPECT_FALSE(dir_.exists("job"));
}

TEST_F(LpPrinterTest, PrinterFailuresAndWhenTheyShow) {
  using namespace std::chrono_literals;
  struct Case {
    const char* what;
    std::string script;  // empty: no lp on PATH at all
    std::size_t bytes;   // written before the job ends
    int error;
  } cases[] = {
      {"no lp", "", 10, kDeviceUnavailable},
      {"lp that goes away without taking the job", "exec 0<&-; exit 0", 1 << 20, kDeviceFault},
      {"lp that ends with failure", "cat >/dev/null; echo no printer >&2; exit 1", 10,
       kDeviceFault},
      {"lp that takes nothing", "exec sleep 30", 1 << 20, kDeviceTimeout},
      {"lp that does not finish", "cat >/dev/null; exec sleep 30", 10, kDeviceTimeout},
  };
  for (const Case& c : cases) {
    if (c.script.empty()) {
      setenv("PATH", dir_.path().c_str(), 1);
      std::filesystem::remove(dir_.path() / "lp");
    } else {
      setenv("PATH", (dir_.path().string() + ":/usr/bin:/bin").c_str(), 1);
      standIn(c.script);
    }
    LpPrinter printer(300ms);
    auto started = std::chrono::steady_clock::now();
    try {
      printer.beginJob();
      printer.write(std::string(c.bytes, 'x'));
      printer.endJob();
      ADD_FAILURE() << c.what << ": no error";
    } catch (const BasicError& e) {
      EXPECT_EQ(e.number, c.error) << c.what;
    }
    EXPECT_LT(std::chrono::steady_clock::now() - started, 10s)
        << c.what << ": a printer that does not answer is given up, and stopped";
    printer.cancelJob();
  }
}

}  // namespace
}  // namespace larder
