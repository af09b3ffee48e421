/*
 * Checks that runInOrder keeps to the processors the process may use and hands results over in the
 * order of the jobs. The first test narrows the calling thread's processors with OnlyCpus, passes
 * usableCpus() as the worker count and looks at which threads ran the jobs. The second makes jobs
 * finish out of order, then tries other worker and job counts.
 */
#include "search/work_pool.h"

#include <gtest/gtest.h>

#include <latch>
#include <mutex>
#include <set>
#include <thread>
#include <vector>

#include "support/only_cpus.h"

namespace larder {
namespace {

using testing::OnlyCpus;

// The threads the jobs ran on, and the order their results were taken in.
struct JobsRun {
  std::set<std::thread::id> threads;
  std::vector<std::size_t> taken;
};

JobsRun runJobs(std::size_t count, std::size_t workers) {
  JobsRun run;
  std::mutex mutex;
  runInOrder<std::size_t>(
      count, workers,
      [&](std::size_t i) {
        // Jobs may run on several threads at once, so the set needs the lock. taken has none:
        // results must be handed over one at a time, and all of them before runInOrder returns.
        std::lock_guard lock(mutex);
        run.threads.insert(std::this_thread::get_id());
        return i * i;
      },
      [&](std::size_t i, std::size_t& result) {
        EXPECT_EQ(result, i * i);
        run.taken.push_back(i);
      });
  return run;
}

TEST(SearchPool, NeverRunsOnMoreThreadsThanTheProcessMayUseProcessors) {
  const std::size_t all = usableCpus();
  ASSERT_GE(all, 1u);
  {
    OnlyCpus one(1);
    EXPECT_EQ(usableCpus(), 1u);
    JobsRun run = runJobs(50, usableCpus());
    EXPECT_EQ(run.threads, std::set{std::this_thread::get_id()})
        << "one processor: the jobs run on the calling thread, no thread is started";
    EXPECT_EQ(run.taken.size(), 50u);
  }
  EXPECT_EQ(usableCpus(), all) << "put back";
  if (all < 2) GTEST_SKIP() << "one processor only";
  OnlyCpus two(2);
  ASSERT_EQ(usableCpus(), 2u);
  JobsRun run = runJobs(200, usableCpus());
  // One worker may happen to take every job, so a single thread is no failure here.
  EXPECT_LE(run.threads.size(), 2u);
  EXPECT_EQ(run.threads.count(std::this_thread::get_id()), 0u);
}

TEST(SearchPool, TakesEveryResultOnceInTheOrderOfTheJobs) {
  // The first job finishes last: it waits until every other job has run,
  // which only threads running at once allow.
  const std::size_t count = 40;
  // Jobs 1 to 39 count down once each and job 0 waits for all 39, so a pool that held them back
  // until result 0 was taken would hang here.
  std::latch others(static_cast<std::ptrdiff_t>(count - 1));
  std::vector<std::size_t> taken;
  runInOrder<std::size_t>(
      count, 4,
      [&](std::size_t i) {
        if (i == 0) {
          others.wait();
        } else {
          others.count_down();
        }
        return i;
      },
      [&](std::size_t i, std::size_t& result) {
        EXPECT_EQ(result, i);
        taken.push_back(i);
      });
  std::vector<std::size_t> expected(count);
  for (std::size_t i = 0; i < count; ++i) expected[i] = i;
  EXPECT_EQ(taken, expected);

  for (std::size_t workers : {1u, 3u, 64u}) {
    for (std::size_t jobs : {0u, 1u, 7u}) {
      JobsRun run = runJobs(jobs, workers);
      EXPECT_EQ(run.taken.size(), jobs) << workers << " workers, " << jobs << " jobs";
      EXPECT_TRUE(std::is_sorted(run.taken.begin(), run.taken.end()));
    }
  }
}

}  // namespace
}  // namespace larder
