#pragma once

// The device's 32-bit millisecond tick count. Tests switch the process to a
// virtual clock that they set and advance, so nothing waits on real time.

#include <cstdint>

namespace sirwand::platform {

// Milliseconds since an arbitrary start, wrapping at 2^32 as the device's did.
uint32_t GetTickCount();

// While an instance lives, GetTickCount reads a virtual clock that starts at
// `start` and moves only through Set and Advance. Instances do not nest.
class ScopedVirtualClock {
 public:
  explicit ScopedVirtualClock(uint32_t start = 0);
  ~ScopedVirtualClock();
  ScopedVirtualClock(const ScopedVirtualClock&) = delete;
  ScopedVirtualClock& operator=(const ScopedVirtualClock&) = delete;

  void Set(uint32_t tick);
  void Advance(uint32_t ms);
  uint32_t Now() const;
};

// True while a virtual clock is in force (the window system's timers then
// fire on Advance instead of on real time).
bool IsClockVirtual();

// Called after a virtual clock starts, is set or advanced, and ends, so that
// whatever waits on the clock (timers, timed waits) looks at it again. The
// window system installs it; one hook per process.
void SetClockChangeHook(void (*hook)());

}  // namespace sirwand::platform
