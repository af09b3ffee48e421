#pragma once
// Work shared out among the processors the process may use, its results
// taken in order: a search over many books runs a book a job, and prints
// each book's hits as soon as those of the books before it are printed,
// whatever finishes first.

#include <condition_variable>
#include <cstddef>
#include <functional>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

namespace larder {

// The processors this process may run on (its affinity mask, as taskset and
// cgroup cpusets narrow it), at least 1; not the machine's count, which
// starts more threads than can run at once.
std::size_t usableCpus();

// Runs work(i) for every i below count on at most `workers` threads, and
// hands each result to take(i, result) on the calling thread in the order
// of i, each as soon as those before it are taken. With one worker (or one
// job) everything runs on the calling thread, one job after the other, and
// no thread is started. A result is let go once it is taken, so at most the
// results finished ahead of the one awaited are held.
template <typename Result>
void runInOrder(std::size_t count, std::size_t workers,
                const std::function<Result(std::size_t)>& work,
                const std::function<void(std::size_t, Result&)>& take) {
  workers = std::min(workers, count);
  if (workers <= 1) {
    for (std::size_t i = 0; i < count; ++i) {
      Result result = work(i);
      take(i, result);
    }
    return;
  }
  std::vector<std::optional<Result>> results(count);
  std::mutex mutex;
  std::condition_variable finished;
  std::size_t next = 0;  // the next job to start, under mutex
  auto worker = [&] {
    for (;;) {
      std::size_t i;
      {
        std::lock_guard lock(mutex);
        if (next >= count) return;
        i = next++;
      }
      Result result = work(i);
      std::lock_guard lock(mutex);
      results[i] = std::move(result);
      finished.notify_one();
    }
  };
  std::vector<std::jthread> pool;
  for (std::size_t w = 0; w < workers; ++w) pool.emplace_back(worker);
  for (std::size_t i = 0; i < count; ++i) {
    Result result;
    {
      std::unique_lock lock(mutex);
      finished.wait(lock, [&] { return results[i].has_value(); });
      result = std::move(*results[i]);
      results[i].reset();
    }
    take(i, result);
  }
}

}  // namespace larder
