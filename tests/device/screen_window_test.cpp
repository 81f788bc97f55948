// `sirwand-device window` under a virtual X display: a press of the mouse on
// the window reaches the device as a tap of the pen.

#include <gtest/gtest.h>

#include <signal.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <filesystem>
#include <thread>

#include "tests/device/device_fixture.h"
#include "tests/support/child_process.h"

namespace sirwand::testing {
namespace {

constexpr char kXvfbRun[] = "/usr/bin/xvfb-run";

TEST(ScreenWindowTest, AMousePressOnTheWindowIsATapOfThePen) {
  if (!std::filesystem::exists(kXvfbRun)) GTEST_SKIP() << "no xvfb-run (Debian package xvfb)";
  ToolDevice device;
  ASSERT_EQ(device.Run("sirwand-device", {"start"}).ExitStatus, 0);
  // The window presses itself on the keyboard's first key (top right).
  setenv("SIRWAND_WINDOW_TEST_TAP", "230,250", 1);
  // Under the sanitizers the desktop's own libraries (the X display's and
  // the message bus's, loaded by SDL) keep memory until the process ends:
  // no leak check for this one program.
  const char* sanitizer = std::getenv("ASAN_OPTIONS");
  const std::string kept = sanitizer ? sanitizer : "";
  setenv("ASAN_OPTIONS", (kept.empty() ? std::string() : kept + ":") .append("detect_leaks=0").c_str(), 1);
  ChildProcess window(kXvfbRun, {"-a", std::string(SIRWAND_TOOLS_DIR) + "/sirwand-device", "--device",
                                 device.root().string(), "window"});
  if (sanitizer) {
    setenv("ASAN_OPTIONS", kept.c_str(), 1);
  } else {
    unsetenv("ASAN_OPTIONS");
  }
  unsetenv("SIRWAND_WINDOW_TEST_TAP");
  ASSERT_TRUE(window.started());
  // A window that never sees its press would wait for ever: a minute is
  // far more than it needs.
  std::thread guard([&window] {
    for (int i = 0; i < 600 && ::kill(window.pid(), 0) == 0; ++i) {
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
  });
  const int status = window.Wait();
  guard.join();
  EXPECT_EQ(status, 0);
  EXPECT_EQ(device.Text(), "\u0636\n");
}

}  // namespace
}  // namespace sirwand::testing
