#pragma once

// The device folder of a test process that uses the window system. The
// window system keeps to the folder it started in, so a process has one: it
// is made on first use, lies deeper than a socket path may reach (108 bytes),
// and is removed when the process ends. SIRWAND_DEVICE names it, so helper
// processes started by the test inherit it.

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace sirwand::testing {

inline const std::filesystem::path& WindowTestDevice() {
  static std::filesystem::path top;
  static const std::filesystem::path root = [] {
    const char* base = std::getenv("SIRWAND_TEST_TMP");
    const std::filesystem::path parent = base && *base ? base : std::filesystem::temp_directory_path();
    std::filesystem::create_directories(parent);
    std::string pattern = (parent / "windows-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) std::abort();
    top = pattern;
    const std::filesystem::path deep = top / "a-device-folder-that-lies-deeper-than-a-socket-path-may-reach" /
                                       "as-in-a-ci-clone-or-a-test-folder";
    std::filesystem::create_directories(deep);
    setenv("SIRWAND_DEVICE", deep.c_str(), 1);
    std::atexit([] {
      std::error_code ignored;
      std::filesystem::remove_all(top, ignored);
    });
    return deep;
  }();
  // A test that switched folders in between gets this one back.
  setenv("SIRWAND_DEVICE", root.c_str(), 1);
  return root;
}

}  // namespace sirwand::testing
