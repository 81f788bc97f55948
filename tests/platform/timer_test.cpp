// Window timers on the virtual clock.

#include <gtest/gtest.h>

#include <future>
#include <thread>

#include "platform/clock.h"
#include "platform/messages.h"
#include "platform/window.h"
#include "tests/support/window_test_device.h"

namespace sirwand::platform {
namespace {

constexpr UINT kPosted = WM_USER + 1;
constexpr UINT kSetTimerThenNotify = WM_USER + 2;

// Only timer 9 gets special handling, and only when a loop dispatches the message. The tests that
// take timers with PeekMessage never dispatch them, so this procedure does not see those messages.
LRESULT TimerProc(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  if (message == WM_TIMER && wparam == 9) {
    // A handler that kills its own timer and ends the loop.
    KillTimer(window, 9);
    // The exit code carries the tick count at which the handler ran, so the thread that joins the
    // loop can check the time as well as the wake-up.
    PostQuitMessage(static_cast<int>(GetTickCount()));
  }
  return DefWindowProc(window, message, wparam, lparam);
}

// Each test gets a fresh window owned by the test's own thread, so its timer messages are taken on
// that thread. Tests create their clock after SetUp has run, and it goes out of scope before
// TearDown.
class TimerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    testing::WindowTestDevice();
    WNDCLASS window_class;
    window_class.lpfnWndProc = &TimerProc;
    window_class.lpszClassName = u"TimerWnd";
    RegisterClass(window_class);
    window_ = CreateWindow(u"TimerWnd", u"t", 0, 0, 0, 1, 1, 0, 0, nullptr, 0);
    ASSERT_NE(window_, 0u);
  }
  void TearDown() override { DestroyWindow(window_); }

  // The timer id of the next WM_TIMER waiting, or 0.
  uint64_t NextTimer() {
    MSG message;
    if (!PeekMessage(&message, 0, 0, 0, PM_REMOVE)) return 0;
    EXPECT_EQ(message.message, WM_TIMER);
    EXPECT_EQ(message.hwnd, window_);
    return message.wParam;
  }

  HWND window_ = 0;
};

TEST_F(TimerTest, FiresOnTheVirtualClockAndRepeats) {
  ScopedVirtualClock clock(5000);
  EXPECT_EQ(SetTimer(window_, 1, 1000), 1u);
  // One millisecond short of the period, nothing may be waiting; the next step of 1 reaches
  // exactly 1000.
  clock.Advance(999);
  EXPECT_EQ(NextTimer(), 0u);
  clock.Advance(1);
  EXPECT_EQ(NextTimer(), 1u);
  EXPECT_EQ(NextTimer(), 0u);  // one message per period, however late
  clock.Advance(5000);
  EXPECT_EQ(NextTimer(), 1u);
  EXPECT_EQ(NextTimer(), 0u);
  clock.Advance(1000);
  EXPECT_EQ(NextTimer(), 1u);
  EXPECT_TRUE(KillTimer(window_, 1));
  EXPECT_FALSE(KillTimer(window_, 1));
  clock.Advance(10000);
  EXPECT_EQ(NextTimer(), 0u);
}

TEST_F(TimerTest, SettingAnExistingIdRestartsIt) {
  ScopedVirtualClock clock(0xFFFFFF00u);  // across the tick count's wrap
  SetTimer(window_, 11, 1000);
  clock.Advance(900);
  // Setting the id again at 900 moves the due time from 1000 to 1900 after the start. At 1800
  // nothing waits, and the last 100 brings the message.
  SetTimer(window_, 11, 1000);
  clock.Advance(900);
  EXPECT_EQ(NextTimer(), 0u);
  clock.Advance(100);
  EXPECT_EQ(NextTimer(), 11u);
  KillTimer(window_, 11);
}

TEST_F(TimerTest, TimersWaitForPostedMessages) {
  ScopedVirtualClock clock(0);
  SetTimer(window_, 12, 1000);
  // Set second but due at 500, ahead of timer 12 at 1000. Both are overdue at 2000, so the order
  // they come out in shows due time deciding, not the order of setting.
  SetTimer(window_, 1, 500);
  clock.Advance(2000);
  PostMessage(window_, kPosted, 0, 0);
  MSG message;
  ASSERT_TRUE(PeekMessage(&message, 0, 0, 0, PM_REMOVE));
  EXPECT_EQ(message.message, kPosted);
  // The timer that fell due first comes first.
  EXPECT_EQ(NextTimer(), 1u);
  EXPECT_EQ(NextTimer(), 12u);
  KillTimer(window_, 1);
  KillTimer(window_, 12);
}

TEST_F(TimerTest, DestroyingTheWindowKillsItsTimers) {
  ScopedVirtualClock clock(0);
  SetTimer(window_, 1, 100);
  DestroyWindow(window_);
  clock.Advance(1000);
  MSG message;
  EXPECT_FALSE(PeekMessage(&message, 0, 0, 0, PM_REMOVE));
  // TearDown destroys window_, so it is given a live window again.
  window_ = CreateWindow(u"TimerWnd", u"t", 0, 0, 0, 1, 1, 0, 0, nullptr, 0);
}

TEST_F(TimerTest, AdvancingTheClockWakesALoopWaitingInAnotherThread) {
  ScopedVirtualClock clock(100);
  std::promise<void> armed;
  int exit_code = 0;
  std::thread loop([&] {
    const HWND window = CreateWindow(u"TimerWnd", u"loop", 0, 0, 0, 1, 1, 0, 0, nullptr, 0);
    SetTimer(window, 9, 1000);
    // Signalled only after SetTimer, so the timer is armed at 100 and falls due at 1100. If the
    // clock moved first, the timer would count from 1100 and the loop would wait for an advance
    // that never comes.
    armed.set_value();
    MSG message;
    while (GetMessage(&message, 0, 0, 0)) DispatchMessage(message);
    exit_code = static_cast<int>(message.wParam);
  });
  armed.get_future().wait();
  clock.Advance(1000);
  // The join also makes the thread's write to exit_code visible before it is read.
  loop.join();
  EXPECT_EQ(exit_code, 1100);
}

}  // namespace
}  // namespace sirwand::platform
