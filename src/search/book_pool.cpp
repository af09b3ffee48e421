#include "search/book_pool.h"

#include <sched.h>

#include <algorithm>
#include <condition_variable>
#include <mutex>
#include <thread>

#include "base/error.h"
#include "bookfile/page_reader.h"
#include "search/scan_core.h"

namespace larder {

std::size_t usableCpus() {
  cpu_set_t set;
  CPU_ZERO(&set);
  if (sched_getaffinity(0, sizeof set, &set) != 0)
    return std::max(1u, std::thread::hardware_concurrency());
  return static_cast<std::size_t>(std::max(1, CPU_COUNT(&set)));
}

std::size_t shareOut(std::size_t count, std::size_t workers,
                     const std::function<void(std::size_t)>& work,
                     const std::function<void(std::size_t)>& inOrder,
                     const std::function<bool(std::size_t)>& goOn) {
  std::mutex mutex;
  std::condition_variable finished;
  std::vector<char> done(count, 0);
  std::size_t taken = 0;      // items a worker has taken
  std::size_t doneCount = 0;  // items whose work has returned
  bool stopped = false;

  auto worker = [&] {
    for (;;) {
      std::size_t i;
      {
        std::lock_guard lock(mutex);
        if (stopped || taken == count) return;
        i = taken++;
      }
      work(i);
      std::lock_guard lock(mutex);
      done[i] = 1;
      ++doneCount;
      finished.notify_one();
    }
  };
  std::vector<std::thread> pool;
  for (std::size_t w = 0; w < std::min(count, std::max<std::size_t>(workers, 1)); ++w)
    pool.emplace_back(worker);

  // What inOrder or goOn throws stops the work too; it is thrown on once
  // the workers have finished.
  auto stopAndJoin = [&] {
    {
      std::lock_guard lock(mutex);
      stopped = true;
    }
    for (std::thread& thread : pool) thread.join();
  };
  std::size_t handed = 0;
  try {
    std::size_t heard = 0;
    std::unique_lock lock(mutex);
    while (handed < count) {
      finished.wait(lock, [&] { return doneCount > heard; });
      heard = doneCount;
      while (handed < count && done[handed] != 0) {
        lock.unlock();
        inOrder(handed);
        lock.lock();
        ++handed;
      }
      if (goOn && handed < count) {
        lock.unlock();
        bool go = goOn(heard);
        lock.lock();
        if (!go) break;
      }
    }
  } catch (...) {
    stopAndJoin();
    throw;
  }
  stopAndJoin();
  return handed;
}

std::vector<NamedHit> findNamedHits(InputFile& book, const std::vector<SearchTerm>& terms,
                                    const std::string& types) {
  std::vector<NamedHit> hits;
  findHitPagesWithLines(book, terms, types, [&](const HitPage& hit) {
    NamedHit named{.record = hit.record, .pageName = std::nullopt};
    try {
      if (hit.lineEnded) {
        named.pageName = splitHeader(hit.firstLine).pageName;
      } else {
        FileRecords records(book);
        named.pageName = readPageHeader(records, hit.record).pageName;
      }
    } catch (const BasicError&) {
      // A header that cannot be split: the page is a hit all the same.
    }
    hits.push_back(std::move(named));
  });
  return hits;
}

}  // namespace larder
