#pragma once

// What the device tests share: the test's device folder laid out with the
// driver host, the touch drivers and the keyboard; a registry without what
// an earlier test left; the driver host started and ended; and a window of
// the test that records the pen's mouse messages.

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "platform/device_system.h"
#include "platform/messages.h"
#include "platform/registry.h"
#include "platform/window.h"
#include "platform/window_geometry.h"
#include "tests/support/tool_run.h"
#include "tests/support/window_test_device.h"

namespace sirwand::testing {

inline std::filesystem::path DeviceWindowsFolder() { return WindowTestDevice() / "Windows"; }

// The built programs and libraries, under their device names.
inline void InstallDeviceSystem(const std::filesystem::path& device = WindowTestDevice()) {
  const auto windows = device / "Windows";
  std::filesystem::create_directories(windows);
  const std::pair<const char*, const char*> files[] = {{DRIVER_HOST_PROGRAM, "device.exe"},
                                                       {PLAIN_TOUCH_DRIVER, "touch.dll"},
                                                       {TOUCH_STUB_LIBRARY, "Tavrel.dll"},
                                                       {KEYBOARD_LIBRARY, "SirwKbd.dll"}};
  for (const auto& [from, to] : files) {
    std::filesystem::copy_file(from, windows / to, std::filesystem::copy_options::overwrite_existing);
  }
}

// Removes the keys the device's system reads and writes.
inline void ResetDeviceRegistry() {
  using namespace platform;
  auto store = RegistryStore::OpenDevice();
  store->DeleteKey(RegRoot::LocalMachine, kTouchDriverKey);
  store->DeleteKey(RegRoot::LocalMachine, u"SOFTWARE\\Sirwand\\InputPanel");
  store->DeleteKey(RegRoot::LocalMachine, u"SOFTWARE\\Vorelith");
  store->DeleteKey(RegRoot::CurrentUser, u"ControlPanel\\Sip");
  store->DeleteKey(RegRoot::ClassesRoot, u"CLSID");
}

// nullopt removes the value.
inline void SetDriverName(std::optional<std::u16string> name) {
  using namespace platform;
  auto store = RegistryStore::OpenDevice();
  RegKey key;
  ASSERT_EQ(store->CreateKey(RegRoot::LocalMachine, kTouchDriverKey, &key), RegResult::Success);
  if (name) {
    key.SetString(kTouchDriverNameValue, *name);
  } else {
    key.DeleteValue(kTouchDriverNameValue);
  }
}

// Runs the calling thread's posted messages until `done` or five seconds
// have passed (other programs' posts take a moment to arrive).
inline bool PumpUntil(const std::function<bool()>& done) {
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  platform::MSG message;
  while (!done()) {
    if (std::chrono::steady_clock::now() > until) return false;
    while (platform::PeekMessage(&message, 0, 0, 0, platform::PM_REMOVE)) platform::DispatchMessage(message);
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return true;
}

// A visible window of the test (on the calling thread) that records the
// mouse messages it gets: message and client point.
class PenRecorder {
 public:
  struct Event {
    platform::UINT message;
    int32_t x;
    int32_t y;
    friend bool operator==(const Event&, const Event&) = default;
  };

  explicit PenRecorder(platform::RECT place) {
    using namespace platform;
    WNDCLASS window_class;
    window_class.lpfnWndProc = &Proc;
    window_class.lpszClassName = u"PenRecorder";
    RegisterClass(window_class);
    window_ = CreateWindowEx(WS_EX_TOPMOST, u"PenRecorder", u"", WS_POPUP, place.left, place.top,
                             place.right - place.left, place.bottom - place.top, 0, 0, nullptr, 0);
    SetWindowLongPtr(window_, GWLP_USERDATA, reinterpret_cast<LPARAM>(this));
    ShowWindow(window_, SW_SHOWNOACTIVATE);
  }
  ~PenRecorder() {
    platform::SetWindowLongPtr(window_, platform::GWLP_USERDATA, 0);
    platform::DestroyWindow(window_);
  }

  platform::HWND window() const { return window_; }
  const std::vector<Event>& events() const { return events_; }
  void Clear() { events_.clear(); }
  bool WaitFor(size_t count) {
    return PumpUntil([&] { return events_.size() >= count; });
  }

 private:
  static platform::LRESULT Proc(platform::HWND window, platform::UINT message, platform::WPARAM wparam,
                                platform::LPARAM lparam) {
    using namespace platform;
    auto* self = reinterpret_cast<PenRecorder*>(GetWindowLongPtr(window, GWLP_USERDATA));
    if (self != nullptr && (message == WM_LBUTTONDOWN || message == WM_LBUTTONUP || message == WM_MOUSEMOVE)) {
      self->events_.push_back({message, static_cast<int16_t>(lparam & 0xFFFF),
                               static_cast<int16_t>((lparam >> 16) & 0xFFFF)});
      return 0;
    }
    return DefWindowProc(window, message, wparam, lparam);
  }

  platform::HWND window_ = 0;
  std::vector<Event> events_;
};

// A device folder of its own for the device tools, which this test's
// process never joins (so that `sirwand-device stop`, which ends every
// program of its device, leaves the test alone). Removed at the end.
class ToolDevice {
 public:
  ToolDevice() {
    const char* base = std::getenv("SIRWAND_TEST_TMP");
    std::filesystem::path parent = base && *base ? base : std::filesystem::temp_directory_path();
    std::filesystem::create_directories(parent);
    std::string pattern = (parent / "tool-device-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) std::abort();
    root_ = pattern;
    InstallDeviceSystem(root_);
  }
  ~ToolDevice() {
    Run("sirwand-device", {"stop"});
    std::error_code ignored;
    std::filesystem::remove_all(root_, ignored);
  }
  ToolDevice(const ToolDevice&) = delete;
  ToolDevice& operator=(const ToolDevice&) = delete;

  const std::filesystem::path& root() const { return root_; }
  ToolResult Run(const std::string& tool, std::vector<std::string> args) const {
    args.insert(args.begin(), {"--device", root_.string()});
    return RunTool(tool, args);
  }
  std::string Text() const {
    ToolResult result = Run("sirwand-device", {"text"});
    EXPECT_EQ(result.ExitStatus, 0) << result.Err;
    return result.Out;
  }
  void Tap(int x, int y) const {
    ToolResult result = Run("sirwand-screen", {"tap", std::to_string(x), std::to_string(y)});
    EXPECT_EQ(result.ExitStatus, 0) << result.Err;
  }
  // Reads the tool device's registry in this process, which then goes back
  // to its own folder.
  template <typename F>
  auto WithRegistry(F&& read) const {
    const std::string kept = std::getenv("SIRWAND_DEVICE") ? std::getenv("SIRWAND_DEVICE") : "";
    setenv("SIRWAND_DEVICE", root_.c_str(), 1);
    auto result = read();
    setenv("SIRWAND_DEVICE", kept.c_str(), 1);
    return result;
  }

 private:
  std::filesystem::path root_;
};

// Every test starts from a device with its system installed and not
// running, and ends with every other device program gone.
class DeviceSystemTest : public ::testing::Test {
 protected:
  void SetUp() override {
    WindowTestDevice();
    platform::StopDeviceSystem();
    InstallDeviceSystem();
    ResetDeviceRegistry();
  }
  void TearDown() override { platform::StopDeviceSystem(); }
};

}  // namespace sirwand::testing
