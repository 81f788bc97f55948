/*
 * Alternates a probe with a wait on the given clock until one of them ends the loop.
 */
#include "installer/poll.h"

namespace sirwand::installer {

PollResult PollUntil(platform::WaitClock& clock, const std::atomic<bool>* cancel,
                     const std::function<PollStep()>& probe, uint32_t intervalMs) {
  for (;;) {
    // Tested before the probe, so a cancel already set wins even over a finished setup.
    if (cancel != nullptr && cancel->load()) return PollResult::Cancelled;
    switch (probe()) {
      case PollStep::Done:
        return PollResult::Done;
      case PollStep::Lost:
        return PollResult::Lost;
      case PollStep::Again:
        break;
    }
    if (!clock.Wait(intervalMs, cancel)) return PollResult::Cancelled;
  }
}

}  // namespace sirwand::installer
