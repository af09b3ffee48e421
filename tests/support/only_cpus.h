#pragma once
// The calling thread's processors narrowed to the first n of those it has,
// for as long as the object lives; the threads and programs it starts
// inherit them, as from taskset.

#include <sched.h>

namespace larder::testing {

class OnlyCpus {
 public:
  explicit OnlyCpus(int n) {
    CPU_ZERO(&saved_);
    sched_getaffinity(0, sizeof saved_, &saved_);
    cpu_set_t fewer;
    CPU_ZERO(&fewer);
    for (int cpu = 0, taken = 0; cpu < CPU_SETSIZE && taken < n; ++cpu) {
      if (CPU_ISSET(cpu, &saved_)) {
        CPU_SET(cpu, &fewer);
        ++taken;
      }
    }
    sched_setaffinity(0, sizeof fewer, &fewer);
  }
  ~OnlyCpus() { sched_setaffinity(0, sizeof saved_, &saved_); }
  OnlyCpus(const OnlyCpus&) = delete;
  OnlyCpus& operator=(const OnlyCpus&) = delete;

 private:
  cpu_set_t saved_;
};

}  // namespace larder::testing
