#pragma once

// Waiting for a setup to report that it has finished: the value is read
// every 2 seconds until it says so. Unlike a bare endless poll, the wait
// ends when the caller cancels or when the probe says that the answer can no
// longer come (the device went away, the setup ended without reporting).

#include <atomic>
#include <cstdint>
#include <functional>

#include "platform/wait_clock.h"

namespace sirwand::installer {

inline constexpr uint32_t kPollIntervalMs = 2000;

enum class PollStep {
  Done,   // the awaited state is there
  Again,  // not yet: wait and ask again
  Lost,   // it can no longer come
};

enum class PollResult { Done, Lost, Cancelled };

// Calls `probe` at once and then after every interval until it answers Done
// or Lost, or until `cancel` is set (checked during each wait).
PollResult PollUntil(platform::WaitClock& clock, const std::atomic<bool>* cancel,
                     const std::function<PollStep()>& probe, uint32_t intervalMs = kPollIntervalMs);

}  // namespace sirwand::installer
