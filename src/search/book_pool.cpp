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
  // One worker (or one item): everything on the calling thread, one item
  // after the other, and no thread is started.
  if (std::min(count, workers) <= 1) {
    std::size_t handed = 0;
    while (handed < count) {
      work(handed);
      inOrder(handed);
      ++handed;
      if (goOn && handed < count && !goOn(handed)) break;
    }
    return handed;
  }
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
  for (std::size_t w = 0; w < std::min(count, workers); ++w) pool.emplace_back(worker);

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

void forEachNamedHit(InputFile& book, const std::vector<SearchTerm>& terms,
                     const std::string& types,
                     const std::function<void(int, std::optional<std::string_view>)>& hitOn) {
  findHitPagesWithLines(book, terms, types, [&](const HitPage& hit) {
    std::optional<std::string_view> name;
    PageHeader header;  // holds the name of a header read on past the page
    try {
      if (hit.lineEnded) {
        name = headerFields(hit.firstLine)[0];
      } else {
        FileRecords records(book);
        header = readPageHeader(records, hit.record);
        name = header.pageName;
      }
    } catch (const BasicError&) {
      // A header that cannot be split: the page is a hit all the same.
    }
    hitOn(hit.record, name);
  });
}

std::vector<NamedHit> findNamedHits(InputFile& book, const std::vector<SearchTerm>& terms,
                                    const std::string& types) {
  std::vector<NamedHit> hits;
  forEachNamedHit(book, terms, types, [&](int record, std::optional<std::string_view> name) {
    hits.push_back(
        {.record = record, .pageName = name ? std::optional<std::string>(*name) : std::nullopt});
  });
  return hits;
}

}  // namespace larder
