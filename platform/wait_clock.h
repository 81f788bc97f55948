#pragma once

// Waiting a while, cancellably. The desktop side's workers wait between
// polls and for a connection; tests give them a virtual clock whose waits
// return at once, move virtual time on and let the test act on the "device"
// in between, so nothing waits on real time.

#include <atomic>
#include <cstdint>
#include <functional>
#include <mutex>

namespace sirwand::platform {

class WaitClock {
 public:
  virtual ~WaitClock() = default;
  // Waits `ms` milliseconds; returns early with false as soon as `cancel`
  // (when given) is set. True when the whole time passed.
  virtual bool Wait(uint32_t ms, const std::atomic<bool>* cancel) = 0;
};

// Real time, in short slices so that a cancel is seen promptly.
class RealWaitClock final : public WaitClock {
 public:
  bool Wait(uint32_t ms, const std::atomic<bool>* cancel) override;
};

// Virtual time: every wait returns at once and advances the clock; the hook
// (when set) runs after each wait with the new time, on the waiting thread.
class VirtualWaitClock final : public WaitClock {
 public:
  using Hook = std::function<void(uint64_t now_ms)>;

  bool Wait(uint32_t ms, const std::atomic<bool>* cancel) override;
  uint64_t Now() const;
  uint32_t WaitCount() const;
  void SetHook(Hook hook);

 private:
  mutable std::mutex mutex_;
  uint64_t now_ = 0;
  uint32_t waits_ = 0;
  Hook hook_;
};

}  // namespace sirwand::platform
