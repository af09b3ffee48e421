/*
 * Checks waitSeconds by the backend's scripted time: how long a pause lasts, and which keys it
 * uses up, discards or leaves waiting. Each test scripts time and keys first, runs the pause, then
 * reads elapsedSeconds and what is left for the console.
 */
#include "state/timed_pause.h"

#include <gtest/gtest.h>

#include <chrono>
#include <ctime>

#include "support/scenario.h"

namespace larder {
namespace {

using namespace std::chrono_literals;
using testing::Scenario;

// The wall clock at today's hh:mm:ss, local time.
std::chrono::system_clock::time_point localTime(int h, int m, int s) {
  std::time_t now = std::time(nullptr);
  std::tm t{};
  localtime_r(&now, &t);
  t.tm_hour = h;
  t.tm_min = m;
  t.tm_sec = s;
  // With -1 mktime works out itself whether summer time holds at the new hour; the flag taken from
  // the present moment could be wrong for it and shift the result.
  t.tm_isdst = -1;
  return std::chrono::system_clock::from_time_t(std::mktime(&t));
}

TEST(TimedPause, LastsItsSecondsWithoutAKey) {
  for (int n : {2, 5, 60}) {
    Scenario s;
    // The key comes 30 seconds after the pause should end, so a pause that ran over would show in
    // the elapsed time.
    s.backend.advance(std::chrono::seconds(n + 30)).key("x");
    waitSeconds(s.console, n);
    EXPECT_DOUBLE_EQ(s.backend.elapsedSeconds(), n);
    EXPECT_EQ(s.console.pollKey(), "") << "the clock ran on, the key was not reached";
  }
}

TEST(TimedPause, AKeyEndsItEarlyAndIsUsedUp) {
  Scenario s;
  s.backend.advance(1.5s).key("q").key("r");
  waitSeconds(s.console, 60);
  EXPECT_DOUBLE_EQ(s.backend.elapsedSeconds(), 1.5);
  EXPECT_EQ(s.console.waitKey(), "r");
}

TEST(TimedPause, KeysTypedBeforeItAreDiscarded) {
  Scenario s;
  s.backend.typeAhead("a");
  s.backend.typeAhead(extendedKey(scan::kPgDn));
  s.backend.advance(10s);
  waitSeconds(s.console, 2);
  EXPECT_DOUBLE_EQ(s.backend.elapsedSeconds(), 2);
  EXPECT_EQ(s.console.pollKey(), "");
}

TEST(TimedPause, ZeroSecondsEndsAtOnceAndLeavesTheKeyWaiting) {
  Scenario s;
  // The key is due at once, yet a pause of zero must neither take nor discard it.
  s.backend.key("k");
  waitSeconds(s.console, 0);
  EXPECT_DOUBLE_EQ(s.backend.elapsedSeconds(), 0);
  EXPECT_EQ(s.console.waitKey(), "k");
}

TEST(TimedPause, CrossingMidnightStillEndsAfterItsSeconds) {
  Scenario s;
  // During this pause the seconds since midnight fall from 86398 to 3, so a plain comparison of
  // times of day would not find its end.
  s.backend.setWallClock(localTime(23, 59, 58));
  ASSERT_EQ(s.console.timeOfDay(), "23:59:58");
  s.backend.advance(120s);
  waitSeconds(s.console, 5);
  EXPECT_DOUBLE_EQ(s.backend.elapsedSeconds(), 5);
  EXPECT_EQ(s.console.timeOfDay(), "00:00:03");
}

}  // namespace
}  // namespace larder
