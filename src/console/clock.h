#pragma once
// The reader's clock: a monotonic clock for every deadline and pause, so
// that a change of the time of day never shortens or stretches a wait.

#include <chrono>

namespace larder {

using Clock = std::chrono::steady_clock;
using TimePoint = Clock::time_point;

}  // namespace larder
