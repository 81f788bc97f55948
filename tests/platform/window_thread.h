#pragma once

// A window owned by a thread of its own that runs a message loop, for the
// tests of messages between threads.

#include <future>
#include <string>
#include <thread>

#include "platform/messages.h"
#include "platform/window.h"

namespace sirwand::testing {

class WindowThread {
 public:
  // Registers nothing: the class must exist in the process already.
  WindowThread(std::u16string class_name, std::u16string title) {
    std::promise<platform::HWND> made;
    auto window = made.get_future();
    thread_ = std::thread([&made, class_name, title] {
      const platform::HWND hwnd =
          platform::CreateWindow(class_name, title, platform::WS_CAPTION, 0, 0, 10, 10, 0, 0, nullptr, 0);
      made.set_value(hwnd);
      if (hwnd == 0) return;
      platform::MSG message;
      while (platform::GetMessage(&message, 0, 0, 0)) platform::DispatchMessage(message);
    });
    window_ = window.get();
  }
  ~WindowThread() {
    Stop();
  }
  WindowThread(const WindowThread&) = delete;
  WindowThread& operator=(const WindowThread&) = delete;

  platform::HWND window() const { return window_; }

  // Ends the loop (the window's procedure must answer kStop with
  // PostQuitMessage) and waits for the thread, whose window goes with it.
  void Stop() {
    if (thread_.joinable()) {
      platform::PostMessage(window_, kStop, 0, 0);
      thread_.join();
    }
  }

  static constexpr platform::UINT kStop = platform::WM_USER + 99;

 private:
  std::thread thread_;
  platform::HWND window_ = 0;
};

}  // namespace sirwand::testing
