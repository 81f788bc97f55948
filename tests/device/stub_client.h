/*
 * Starting the client spawns a thread that creates the window, and the constructor returns only
 * once the handle is known. Messages reach Proc, which passes them with link_ to
 * HandleBlockMessage; the link's handler decodes the bytes and appends to blocks_. That list is
 * shared with the test's thread, so mutex_ guards both the append and the copy that blocks()
 * returns. Destruction posts kStop and joins.
 */
#pragma once

// The touch-driver stub's client for the tests: a window "TchClientWnd" on
// a thread of its own (so that the stub's sends reach it while the test
// waits elsewhere) that keeps every sample block the stub forwards.

#include <future>
#include <mutex>
#include <thread>
#include <vector>

#include "channel/block_channel.h"
#include "channel/touch_sample_block.h"
#include "platform/messages.h"
#include "platform/window.h"

namespace sirwand::testing {

class StubClient {
 public:
  StubClient() {
    std::promise<platform::HWND> made;
    auto window = made.get_future();
    thread_ = std::thread([this, &made] {
      platform::WNDCLASS window_class;
      window_class.lpfnWndProc = &Proc;
      window_class.lpszClassName = u"TchClientWnd";
      platform::RegisterClass(window_class);
      link_.window = platform::CreateWindow(u"TchClientWnd", u"TchClientWnd", 0, 0, 0, 10, 10, 0, 0, nullptr, 0);
      platform::SetWindowLongPtr(link_.window, platform::GWLP_USERDATA, reinterpret_cast<platform::LPARAM>(this));
      // Set before the promise is fulfilled, so whoever gets the handle finds the handler in
      // place.
      link_.handler = [this](const uint8_t* bytes, uint32_t size, uint32_t) {
        std::lock_guard lock(mutex_);
        // Bytes that do not decode are still kept, with kind 0xFF, so a bad block shows up in
        // blocks().
        blocks_.push_back(DecodeTouchSampleBlock(std::span<const uint8_t>(bytes, size)).value_or(TouchSampleBlock{0xFF, {}}));
      };
      made.set_value(link_.window);
      platform::MSG message;
      while (platform::GetMessage(&message, 0, 0, 0)) platform::DispatchMessage(message);
      platform::DestroyWindow(link_.window);
    });
    window_ = window.get();
  }
  ~StubClient() {
    // PostQuitMessage acts on the calling thread's queue, so Proc must call it on the window's
    // thread.
    platform::PostMessage(window_, kStop, 0, 0);
    thread_.join();
  }

  platform::HWND window() const { return window_; }
  std::vector<TouchSampleBlock> blocks() {
    std::lock_guard lock(mutex_);
    return blocks_;
  }

 private:
  static constexpr platform::UINT kStop = platform::WM_USER + 99;

  static platform::LRESULT Proc(platform::HWND window, platform::UINT message, platform::WPARAM wparam,
                                platform::LPARAM lparam) {
    auto* self = reinterpret_cast<StubClient*>(platform::GetWindowLongPtr(window, platform::GWLP_USERDATA));
    if (message == kStop) {
      platform::PostQuitMessage(0);
      return 0;
    }
    // Still null for messages that arrive during CreateWindow, before the pointer is stored.
    if (self != nullptr) HandleBlockMessage(self->link_, message, wparam, lparam);
    return platform::DefWindowProc(window, message, wparam, lparam);
  }

  std::thread thread_;
  platform::HWND window_ = 0;
  ChannelLink link_;
  std::mutex mutex_;
  std::vector<TouchSampleBlock> blocks_;
};

}  // namespace sirwand::testing
