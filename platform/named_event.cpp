#include "platform/named_event.h"

#include <linux/futex.h>
#include <sys/syscall.h>
#include <time.h>
#include <unistd.h>

#include <chrono>

#include "platform/clock.h"
#include "platform/window_system.h"

namespace sirwand::platform {
namespace {

constexpr uint32_t kSignal = 1;
constexpr uint32_t kChange = 2;  // the change count lives above the signal bit

// Waits while the word still holds `seen`, for at most `timeout` (none: no
// limit). Returns at once when the word has changed already.
void FutexWait(std::atomic<uint32_t>& word, uint32_t seen, const timespec* timeout) {
  ::syscall(SYS_futex, reinterpret_cast<uint32_t*>(&word), FUTEX_WAIT, seen, timeout, nullptr, 0);
}

}  // namespace

std::unique_ptr<NamedEvent> NamedEvent::CreateOrOpen(std::u16string_view name) {
  WindowSystem* system = WindowSystem::Instance();
  if (system == nullptr) return nullptr;
  bool existed = false;
  const int slot = system->table().OpenEvent(name, &existed);
  if (slot < 0) {
    SetLastError(ERROR_NOT_ENOUGH_QUOTA);
    return nullptr;
  }
  if (existed) SetLastError(ERROR_ALREADY_EXISTS);
  return std::unique_ptr<NamedEvent>(new NamedEvent(*system, slot, existed));
}

NamedEvent::NamedEvent(WindowSystem& system, int slot, bool existed)
    : system_(system), slot_(slot), existed_(existed), word_(system.table().EventWord(slot)) {}

NamedEvent::~NamedEvent() { system_.table().CloseEvent(slot_); }

void NamedEvent::Set() {
  uint32_t old = word_.load(std::memory_order_acquire);
  while (!word_.compare_exchange_weak(old, ((old | kSignal) + kChange), std::memory_order_acq_rel)) {
  }
  WakeFutex(word_);
}

void NamedEvent::Reset() {
  uint32_t old = word_.load(std::memory_order_acquire);
  while (!word_.compare_exchange_weak(old, ((old & ~kSignal) + kChange), std::memory_order_acq_rel)) {
  }
}

bool NamedEvent::IsSet() const { return (word_.load(std::memory_order_acquire) & kSignal) != 0; }

NamedEvent::WaitResult NamedEvent::Wait(uint32_t timeout_ms) {
  // The deadline is on the tick count, so a virtual clock decides it; its
  // hook bumps the change count of every word being waited on here.
  const uint32_t start = GetTickCount();
  system_.AddEventWaiter(&word_);
  WaitResult result = WaitResult::kTimeout;
  for (;;) {
    const uint32_t seen = word_.load(std::memory_order_acquire);
    if (seen & kSignal) {
      result = WaitResult::kSignalled;
      break;
    }
    const uint32_t elapsed = GetTickCount() - start;
    if (timeout_ms != kInfinite && elapsed >= timeout_ms) break;
    if (timeout_ms == kInfinite || IsClockVirtual()) {
      FutexWait(word_, seen, nullptr);
    } else {
      const uint32_t left = timeout_ms - elapsed;
      const timespec timeout{static_cast<time_t>(left / 1000), static_cast<long>(left % 1000) * 1000000L};
      FutexWait(word_, seen, &timeout);
    }
  }
  system_.RemoveEventWaiter(&word_);
  return result;
}

}  // namespace sirwand::platform
