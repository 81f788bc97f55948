/*
 * Gives out a millisecond tick from the steady clock or, while a ScopedVirtualClock lives, from a
 * stored number. The switch, the number and the hook are process-wide atomics, so a change made on
 * one thread is seen by the others. Each change to the virtual clock is stored first and then
 * announced through the hook, which runs on the thread that made the change.
 */
#include "platform/clock.h"

#include <atomic>
#include <chrono>
#include <stdexcept>

namespace sirwand::platform {
namespace {

// The one process-wide clock: a device has one tick count, and tests that
// drive it virtually must be seen by every thread of the process.
std::atomic<bool> g_virtual{false};
std::atomic<uint32_t> g_virtual_tick{0};
std::atomic<void (*)()> g_change_hook{nullptr};

void NotifyChange() {
  if (auto* hook = g_change_hook.load(std::memory_order_acquire)) hook();
}

}  // namespace

uint32_t GetTickCount() {
  if (g_virtual.load(std::memory_order_acquire)) return g_virtual_tick.load(std::memory_order_acquire);
  const auto now = std::chrono::steady_clock::now().time_since_epoch();
  const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(now).count();
  return static_cast<uint32_t>(ms);
}

ScopedVirtualClock::ScopedVirtualClock(uint32_t start) {
  // When this throws, no destructor runs for the new object, so the clock already in force stays
  // so.
  if (g_virtual.exchange(true)) throw std::logic_error("a virtual clock is already in force");
  g_virtual_tick.store(start, std::memory_order_release);
  NotifyChange();
}

ScopedVirtualClock::~ScopedVirtualClock() {
  g_virtual.store(false, std::memory_order_release);
  NotifyChange();
}

void ScopedVirtualClock::Set(uint32_t tick) {
  g_virtual_tick.store(tick, std::memory_order_release);
  NotifyChange();
}

void ScopedVirtualClock::Advance(uint32_t ms) {
  // Unsigned addition wraps as the tick count does: 0xFFFFFFF0 advanced by 0x20 gives 0x10.
  g_virtual_tick.fetch_add(ms, std::memory_order_acq_rel);
  NotifyChange();
}

uint32_t ScopedVirtualClock::Now() const { return g_virtual_tick.load(std::memory_order_acquire); }

bool IsClockVirtual() { return g_virtual.load(std::memory_order_acquire); }

void SetClockChangeHook(void (*hook)()) { g_change_hook.store(hook, std::memory_order_release); }

}  // namespace sirwand::platform
