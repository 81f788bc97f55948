/*
 * Checks when the splash window appears and when it goes, with the clock under the test's control.
 * The splash acts on its own thread: the test moves virtual time forward, then waits a bounded
 * stretch of real time for that thread to react. One case hands over to an owner window, one waits
 * for a flag that says the wizard exists, and the last covers the conditions under which no window
 * is made.
 */
#include "setupwizard/splash.h"

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <thread>

#include "platform/clock.h"
#include "platform/messages.h"
#include "platform/window.h"
#include "platform/window_geometry.h"
#include "setupwizard/startup.h"
#include "tests/support/desktop_test_folder.h"

namespace sirwand::setupwizard {
namespace {

using namespace platform;

// A 2 x 2 BMP of 24 bits per pixel.
void WriteBmp(const std::filesystem::path& path) {
  const uint8_t bytes[] = {'B', 'M', 70, 0, 0, 0, 0, 0, 0, 0, 54, 0, 0, 0, 40, 0, 0, 0, 2, 0, 0, 0, 2, 0,
                           0,   0,   1, 0, 24, 0, 0, 0, 0, 0, 16, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
                           0,   0,   0, 0, 0, 0, 255, 0, 0, 255, 0, 0, 0, 0, 0, 255, 0, 0, 255, 0, 0, 0};
  // Binary mode keeps the bytes from being translated on their way to disk.
  std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes), sizeof bytes);
}

LRESULT Plain(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  return DefWindowProc(window, message, wparam, lparam);
}

// Waits (boundedly) for the splash's own thread to act on the clock.
template <typename Ready>
bool Eventually(Ready ready) {
  // Gives up after 2000 rounds of 5 ms, about 10 seconds of real time. Virtual time stands still
  // meanwhile unless the condition itself advances it.
  for (int i = 0; i < 2000; ++i) {
    if (ready()) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return false;
}

TEST(SplashTest, OwnerModeShowsItsOwnerAgainAfterItsTime) {
  const auto folder = testing::DesktopTestFolder();
  WriteBmp(folder / "splash-owner.bmp");
  WNDCLASS window_class;
  window_class.lpfnWndProc = &Plain;
  window_class.lpszClassName = u"Owner";
  RegisterClass(window_class);
  // Created without the visible style, so only the splash can bring it into view.
  const HWND owner = CreateWindow(u"Owner", u"owner", WS_POPUP, 0, 0, 100, 100, 0, 0, nullptr, 0);
  ScopedVirtualClock clock(1000);
  {
    // The inner block destroys the splash before its owner window.
    Splash splash(folder / "splash-owner.bmp", SplashTimer::kTimeoutMs, owner, nullptr, false);
    ASSERT_TRUE(splash.shown());
    EXPECT_TRUE(IsWindowVisible(splash.window()));
    RECT rect{};
    GetWindowRect(splash.window(), &rect);
    // A 2 x 2 picture around the point 320, 240, the middle of a 640 x 480 screen.
    EXPECT_EQ(rect, (RECT{319, 239, 321, 241}));  // its own size, centred
    // 3999 ms is one short of the limit; the single millisecond after it must set off the
    // handover.
    clock.Advance(3999);
    EXPECT_FALSE(IsWindowVisible(owner));
    clock.Advance(1);
    MSG message{};
    EXPECT_TRUE(Eventually([&] { return PeekMessage(&message, owner, WM_LANGDLG_ACTIVATE, WM_LANGDLG_ACTIVATE, PM_REMOVE); }));
    EXPECT_TRUE(IsWindowVisible(owner));
    EXPECT_TRUE(Eventually([&] { return !IsWindow(splash.window()); }));
  }
  DestroyWindow(owner);
}

TEST(SplashTest, WithoutAnOwnerItStaysUntilTheWizardExists) {
  const auto folder = testing::DesktopTestFolder();
  WriteBmp(folder / "splash-alone.bmp");
  ScopedVirtualClock clock(0);
  // Atomic because the splash's thread reads it while the test writes it, and declared before the
  // splash so that it outlives it.
  std::atomic<bool> wizard{false};
  Splash splash(folder / "splash-alone.bmp", SplashTimer::kTimeoutMs, 0, &wizard, false);
  ASSERT_TRUE(splash.shown());
  for (int step = 0; step < 40; ++step) clock.Advance(100);  // 4000 ms and on
  // Brings the total to 6000 ms, well past the 4000 at which the splash with an owner goes.
  for (int step = 0; step < 20; ++step) clock.Advance(100);
  EXPECT_TRUE(IsWindow(splash.window()));
  wizard = true;
  EXPECT_TRUE(Eventually([&] {
    // The splash needs further clock steps to notice the flag, so each round of waiting also moves
    // time on.
    clock.Advance(100);
    return !IsWindow(splash.window());
  }));
}

TEST(SplashTest, NoWindowWithoutABitmapOrWithNologo) {
  const auto folder = testing::DesktopTestFolder();
  WriteBmp(folder / "splash-here.bmp");
  // Begins with the right two letters but holds no bitmap, so the signature alone must not be
  // enough.
  std::ofstream(folder / "broken.bmp") << "BM not really";
  EXPECT_FALSE(Splash(folder / "missing.bmp", 4000, 0, nullptr, false).shown());
  EXPECT_FALSE(Splash(folder / "broken.bmp", 4000, 0, nullptr, false).shown());
  // The bitmap is sound here, so only the last argument can keep the window away.
  EXPECT_FALSE(Splash(folder / "splash-here.bmp", 4000, 0, nullptr, true).shown());
}

}  // namespace
}  // namespace sirwand::setupwizard
