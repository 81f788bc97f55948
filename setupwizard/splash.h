#pragma once

// The start-up's splash: a bitmap in a top-most window of its own size in
// the middle of the screen, on a thread of its own with its own message
// loop. It shows for its time-out; in owner mode it then closes, showing
// its owner (the language dialog) again and posting it WM_LANGDLG_ACTIVATE;
// without an owner it stays until the wizard's window exists.

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <future>
#include <thread>

#include "platform/screen_types.h"

namespace sirwand::setupwizard {

inline constexpr platform::UINT WM_LANGDLG_ACTIVATE = 0x8005;

class Splash {
 public:
  // Starts the thread and returns once it knows whether it shows a window
  // (no window for a bitmap that does not load, or when `suppressed`).
  // `wizard_exists` is read by the splash's thread.
  Splash(const std::filesystem::path& bitmap, uint32_t timeout_ms, platform::HWND owner,
         const std::atomic<bool>* wizard_exists, bool suppressed);
  // Waits for the splash's thread to end.
  ~Splash();
  Splash(const Splash&) = delete;
  Splash& operator=(const Splash&) = delete;

  bool shown() const { return shown_; }
  platform::HWND window() const { return window_; }

 private:
  void Run(std::filesystem::path bitmap, uint32_t timeout_ms, std::promise<platform::HWND> made);

  platform::HWND owner_;
  const std::atomic<bool>* wizard_exists_;
  bool shown_ = false;
  platform::HWND window_ = 0;
  std::thread thread_;
};

}  // namespace sirwand::setupwizard
