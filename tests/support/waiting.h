#pragma once

// Bounded polling for conditions another thread or process brings about:
// the limit only keeps a broken program from hanging a test, so it is
// generous and never a measure of speed.

#include <chrono>
#include <functional>
#include <thread>

namespace sirwand::testing {

// True once `done` holds, asking again every `interval`; false when `limit`
// has passed without it (after one last look).
inline bool WaitUntil(const std::function<bool()>& done, std::chrono::milliseconds limit,
                      std::chrono::milliseconds interval = std::chrono::milliseconds(20)) {
  const auto until = std::chrono::steady_clock::now() + limit;
  while (!done()) {
    if (std::chrono::steady_clock::now() > until) return done();
    std::this_thread::sleep_for(interval);
  }
  return true;
}

}  // namespace sirwand::testing
