#pragma once

// The worker thread of a progress page, and how it reports to the page.
//
// The page's window belongs to the wizard's thread; the worker never touches
// it. Every report is posted: the bar's moves as messages of their own, the
// status line through a text the page takes under a lock when the refresh
// message arrives. Nothing is sent synchronously, so the wizard's thread can
// wait for the worker to end (a cancel, the page going away) without either
// thread waiting on the other.

#include <atomic>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <thread>

#include "installer/progress_sink.h"
#include "platform/window_types.h"

namespace sirwand::setupwizard {

// What a WM_PAGE_BAR message asks of the bar (its word parameter).
inline constexpr platform::WPARAM kBarSet = 0;   // the long parameter is the position
inline constexpr platform::WPARAM kBarStep = 1;  // advance by the page's step

// The status line handed from the worker to the page: the worker replaces
// it, the page takes a copy; neither sees the other's half-written text.
class StatusHandover {
 public:
  void Put(std::u16string text);
  std::u16string Take() const;

 private:
  mutable std::mutex mutex_;
  std::u16string text_;
};

// A thread owned by its page: started once per run of the page's work,
// told to stop through its cancel flag, and joined (never detached) before
// the page goes away.
class PageWorker {
 public:
  PageWorker() = default;
  ~PageWorker();
  PageWorker(const PageWorker&) = delete;
  PageWorker& operator=(const PageWorker&) = delete;

  // Runs `work` on a new thread with the cancel flag; false (nothing
  // started) while an earlier run has not been joined.
  bool Start(std::function<void(const std::atomic<bool>* cancel)> work);
  // Asks the running work to stop; it ends at its next check.
  void RequestCancel() { cancel_ = true; }
  bool cancel_requested() const { return cancel_.load(); }
  // Started and not yet joined.
  bool running() const { return thread_.joinable(); }
  // Waits for the work to end.
  void Join();

 private:
  std::atomic<bool> cancel_{false};
  std::thread thread_;
};

// A progress sink for a worker thread: everything posted to the page.
class PostedProgress final : public installer::ProgressSink {
 public:
  PostedProgress(platform::HWND page, StatusHandover& status) : page_(page), status_(status) {}
  void Status(std::u16string text) override;
  void SetBar(int position) override;
  void StepBar() override;
  void InformationSound() override {}

 private:
  platform::HWND page_;
  StatusHandover& status_;
};

}  // namespace sirwand::setupwizard
