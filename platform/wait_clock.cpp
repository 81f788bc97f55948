/*
 * Provides two cancellable waits: one sleeps against a steady-clock deadline, the other only adds
 * to a mutex-guarded counter and calls a hook.
 */
#include "platform/wait_clock.h"

#include <algorithm>
#include <chrono>
#include <thread>

namespace sirwand::platform {

namespace {
constexpr uint32_t kSliceMs = 20;
}

bool RealWaitClock::Wait(uint32_t ms, const std::atomic<bool>* cancel) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
  for (;;) {
    // Checked before the deadline, so a cancel already set wins even over a wait of 0 ms.
    if (cancel != nullptr && cancel->load()) return false;
    const auto now = std::chrono::steady_clock::now();
    if (now >= deadline) return true;
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - now);
    std::this_thread::sleep_for(std::min(left, std::chrono::milliseconds(kSliceMs)));
  }
}

bool VirtualWaitClock::Wait(uint32_t ms, const std::atomic<bool>* cancel) {
  if (cancel != nullptr && cancel->load()) return false;
  Hook hook;
  uint64_t now = 0;
  {
    std::lock_guard guard(mutex_);
    now_ += ms;
    ++waits_;
    now = now_;
    hook = hook_;
  }
  // Called on a copy after the mutex is released, so the hook may itself call Now or SetHook
  // without deadlock. It may also set `cancel`, which the return value then reports.
  if (hook) hook(now);
  return cancel == nullptr || !cancel->load();
}

uint64_t VirtualWaitClock::Now() const {
  std::lock_guard guard(mutex_);
  return now_;
}

uint32_t VirtualWaitClock::WaitCount() const {
  std::lock_guard guard(mutex_);
  return waits_;
}

void VirtualWaitClock::SetHook(Hook hook) {
  std::lock_guard guard(mutex_);
  hook_ = std::move(hook);
}

}  // namespace sirwand::platform
