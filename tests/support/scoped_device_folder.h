/*
 * Ties the folder and the environment variable to one object's lifetime. The variable belongs to
 * the whole process, so nested objects must end in reverse order for the right value to come back.
 */
#pragma once

// A fresh, empty device folder for one test: SIRWAND_DEVICE points at it
// while the object lives, and the folder is removed afterwards.

#include <cstdlib>
#include <filesystem>
#include <string>

#include <unistd.h>

namespace sirwand::testing {

class ScopedDeviceFolder {
 public:
  ScopedDeviceFolder() {
    const char* base = std::getenv("SIRWAND_TEST_TMP");
    std::filesystem::path parent = base && *base ? base : std::filesystem::temp_directory_path();
    std::filesystem::create_directories(parent);
    std::string pattern = (parent / "device-XXXXXX").string();
    // mkdtemp replaces the X's inside the string itself, so pattern then holds the real name.
    if (mkdtemp(pattern.data()) == nullptr) std::abort();
    root_ = pattern;
    const char* previous = std::getenv("SIRWAND_DEVICE");
    // Kept apart from the text, because a variable set to nothing and one not set are restored
    // differently.
    had_previous_ = previous != nullptr;
    if (had_previous_) previous_ = previous;
    setenv("SIRWAND_DEVICE", root_.c_str(), 1);
  }
  ~ScopedDeviceFolder() {
    if (had_previous_) {
      setenv("SIRWAND_DEVICE", previous_.c_str(), 1);
    } else {
      unsetenv("SIRWAND_DEVICE");
    }
    // With an error code the removal reports a failure without throwing out of the destructor.
    std::error_code ec;
    std::filesystem::remove_all(root_, ec);
  }
  ScopedDeviceFolder(const ScopedDeviceFolder&) = delete;
  ScopedDeviceFolder& operator=(const ScopedDeviceFolder&) = delete;

  const std::filesystem::path& root() const { return root_; }

 private:
  std::filesystem::path root_;
  std::string previous_;
  bool had_previous_ = false;
};

}  // namespace sirwand::testing
