#pragma once

// The PC folder of a test process that shows windows on the desktop's
// screen. Like the device folder of the window tests it is made on first
// use, lies deeper than a socket path may reach, is named by SIRWAND_PC and
// removed when the process ends; the process's windows live on its screen.

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/messages.h"
#include "platform/screen_side.h"

namespace sirwand::testing {

inline const std::filesystem::path& DesktopTestFolder() {
  static std::filesystem::path top;
  static const std::filesystem::path root = [] {
    const char* base = std::getenv("SIRWAND_TEST_TMP");
    const std::filesystem::path parent = base && *base ? base : std::filesystem::temp_directory_path();
    std::filesystem::create_directories(parent);
    std::string pattern = (parent / "desktop-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) std::abort();
    top = pattern;
    const std::filesystem::path deep = top / "a-pc-folder-that-lies-deeper-than-a-socket-path-may-reach" /
                                       "as-in-a-ci-clone-or-a-test-folder";
    std::filesystem::create_directories(deep / "device");
    setenv("SIRWAND_PC", deep.c_str(), 1);
    // Device-side calls of the process (none expected) stay inside the test.
    setenv("SIRWAND_DEVICE", (deep / "device").c_str(), 1);
    if (!platform::UseDesktopScreen(deep)) std::abort();
    std::atexit([] {
      std::error_code ignored;
      std::filesystem::remove_all(top, ignored);
    });
    return deep;
  }();
  return root;
}

// Runs every message already posted to the test's thread.
inline void PumpPosted() {
  platform::MSG message;
  while (platform::PeekMessage(&message, 0, 0, 0, platform::PM_REMOVE)) platform::DispatchMessage(message);
}

}  // namespace sirwand::testing
