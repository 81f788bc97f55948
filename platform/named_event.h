#pragma once

// Named manual-reset events shared by the processes of the device. An event
// is made, not signalled, by the first process that opens its name, stays
// signalled until it is reset, and dies with its last holder (a process that
// dies lets go of its holds).

#include <atomic>
#include <cstdint>
#include <memory>
#include <string_view>

namespace sirwand::platform {

class WindowSystem;

class NamedEvent {
 public:
  enum class WaitResult { kSignalled, kTimeout };
  static constexpr uint32_t kInfinite = 0xFFFFFFFF;

  // Makes or opens the event of that name; nullptr when the window system
  // cannot start, the device's event table is full or the name is too long.
  static std::unique_ptr<NamedEvent> CreateOrOpen(std::u16string_view name);

  ~NamedEvent();  // lets go of this hold
  NamedEvent(const NamedEvent&) = delete;
  NamedEvent& operator=(const NamedEvent&) = delete;

  // True when the event existed (some process held it) before this open.
  bool existed() const { return existed_; }

  void Set();
  void Reset();
  bool IsSet() const;
  // Waits until the event is signalled or timeout_ms of the tick count have
  // passed (a virtual clock included); kInfinite waits without limit.
  WaitResult Wait(uint32_t timeout_ms);

 private:
  NamedEvent(WindowSystem& system, int slot, bool existed);

  WindowSystem& system_;
  int slot_;
  bool existed_;
  std::atomic<uint32_t>& word_;
};

}  // namespace sirwand::platform
