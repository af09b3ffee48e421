// The sharing of many books among worker threads: results in order whatever
// finishes first, a stop that lets the running work finish, a failure on the
// calling thread thrown after the workers are done, and the worker count
// from the CPUs the process may use.
#include "search/book_pool.h"

#include <gtest/gtest.h>
#include <sched.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <set>
#include <stdexcept>
#include <thread>
#include <vector>

#include "support/only_cpus.h"

namespace larder {
namespace {

// The threads the items' work ran on.
std::set<std::thread::id> threadsOf(std::size_t count, std::size_t workers) {
  std::set<std::thread::id> threads;
  std::mutex mutex;
  std::size_t handed = shareOut(
      count, workers,
      [&](std::size_t) {
        std::lock_guard lock(mutex);
        threads.insert(std::this_thread::get_id());
      },
      [](std::size_t) {});
  EXPECT_EQ(handed, count);
  return threads;
}

TEST(BookPool, NeverRunsOnMoreThreadsThanTheProcessMayUseCpus) {
  const std::size_t all = usableCpus();
  ASSERT_GE(all, 1u);
  {
    testing::OnlyCpus one(1);
    EXPECT_EQ(usableCpus(), 1u);
    EXPECT_EQ(threadsOf(50, usableCpus()), std::set{std::this_thread::get_id()})
        << "one CPU: the work runs on the calling thread, no thread is started";
  }
  EXPECT_EQ(usableCpus(), all) << "put back";
  if (all < 2) GTEST_SKIP() << "one CPU only";
  testing::OnlyCpus two(2);
  ASSERT_EQ(usableCpus(), 2u);
  std::set<std::thread::id> threads = threadsOf(200, usableCpus());
  EXPECT_LE(threads.size(), 2u);
  EXPECT_EQ(threads.count(std::this_thread::get_id()), 0u);
}

TEST(BookPool, HandsEachItemOnInOrderWhateverFinishesFirst) {
  constexpr std::size_t kCount = 24;
  std::vector<int> results(kCount, 0);
  std::vector<std::size_t> order;
  std::vector<std::size_t> heard;
  // The first items take longest, so later ones finish before them.
  std::size_t handed = shareOut(
      kCount, 4,
      [&](std::size_t i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(kCount - i));
        results[i] = static_cast<int>(i * i);
      },
      [&](std::size_t i) {
        EXPECT_EQ(results[i], static_cast<int>(i * i));
        order.push_back(i);
      },
      [&](std::size_t done) {
        heard.push_back(done);
        return true;
      });
  EXPECT_EQ(handed, kCount);
  ASSERT_EQ(order.size(), kCount);
  for (std::size_t i = 0; i < kCount; ++i) EXPECT_EQ(order[i], i);
  // The counts of items done only grow, and never pass the count.
  for (std::size_t i = 1; i < heard.size(); ++i) EXPECT_GT(heard[i], heard[i - 1]);
  ASSERT_FALSE(heard.empty());
  EXPECT_LE(heard.back(), kCount);

  // No items: nothing runs, nothing is asked.
  EXPECT_EQ(shareOut(
                0, 4, [](std::size_t) { FAIL(); }, [](std::size_t) { FAIL(); }),
            0u);
}

TEST(BookPool, AStopLetsTheRunningWorkFinishAndStartsNoMore) {
  std::atomic<std::size_t> started{0};
  std::vector<char> finished(1000, 0);
  std::size_t handed = shareOut(
      1000, 2,
      [&](std::size_t i) {
        ++started;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        finished[i] = 1;
      },
      [&](std::size_t i) { EXPECT_EQ(finished[i], 1); }, [](std::size_t) { return false; });
  // The two running items and the few each worker took before the stop
  // reached it: far fewer than the thousand (half a second of work).
  EXPECT_LT(started.load(), 100u);
  EXPECT_LE(handed, started.load());
  for (std::size_t i = 0; i < started.load(); ++i) EXPECT_EQ(finished[i], 1);
}

TEST(BookPool, AFailureOnTheCallingThreadIsThrownOnceTheWorkersAreDone) {
  std::atomic<int> running{0};
  EXPECT_THROW(shareOut(
                   50, 3,
                   [&](std::size_t) {
                     ++running;
                     std::this_thread::sleep_for(std::chrono::milliseconds(1));
                     --running;
                   },
                   [](std::size_t i) {
                     if (i == 2) throw std::runtime_error("a book's result cannot be shown");
                   }),
               std::runtime_error);
  EXPECT_EQ(running.load(), 0);
}

TEST(BookPool, TakesAsManyWorkersAsTheProcessMayUseCpus) {
  cpu_set_t before;
  ASSERT_EQ(sched_getaffinity(0, sizeof before, &before), 0);
  EXPECT_EQ(usableCpus(), static_cast<std::size_t>(CPU_COUNT(&before)));
  // Narrowed to one CPU, as taskset or a container narrows it.
  int first = 0;
  while (!CPU_ISSET(first, &before)) ++first;
  cpu_set_t one;
  CPU_ZERO(&one);
  CPU_SET(first, &one);
  ASSERT_EQ(sched_setaffinity(0, sizeof one, &one), 0);
  EXPECT_EQ(usableCpus(), 1u);
  ASSERT_EQ(sched_setaffinity(0, sizeof before, &before), 0);
}

}  // namespace
}  // namespace larder
