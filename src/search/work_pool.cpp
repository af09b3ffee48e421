#include "search/work_pool.h"

#include <sched.h>

#include <algorithm>
#include <thread>

namespace larder {

std::size_t usableCpus() {
  cpu_set_t set;
  CPU_ZERO(&set);
  // A machine of more processors than the set holds: as many as it has.
  if (sched_getaffinity(0, sizeof set, &set) != 0)
    return std::max(1u, std::thread::hardware_concurrency());
  int count = CPU_COUNT(&set);
  return count > 0 ? static_cast<std::size_t>(count) : 1;
}

}  // namespace larder
