#pragma once

// What a person or a test looks at: the screen as a PNG image, and the
// windows on it from the front to the back.

#include <string>
#include <vector>

#include "platform/screen_types.h"

namespace sirwand::platform {

// Whether the device's screen is shown to a person. Until a display is
// attached the programs run headless: a message box writes its text to
// standard error and returns at once instead of waiting for a tap.
void SetDisplayAttached(bool attached);
bool IsDisplayAttached();

// Saves the screen as it is now; false when the screen cannot be reached or
// the file cannot be written.
bool SaveScreenshot(const std::string& path);
// The screen as it is now, kScreenShotWidth by kScreenShotHeight pixels
// 0x00RRGGBB, row after row; empty when the screen cannot be reached or is
// not the device's.
inline constexpr int32_t kScreenShotWidth = 240;
inline constexpr int32_t kScreenShotHeight = 320;
std::vector<uint32_t> ReadScreenPixels();

struct ScreenWindow {
  HWND window = 0;
  std::u16string class_name;
  std::u16string title;
  RECT rect;  // screen coordinates
  bool visible = false;
  int32_t process = 0;
  int depth = 0;  // 0 for a top-level window, 1 for its children, ...
};

// Every live window, the frontmost top-level window first, each followed by
// its children (frontmost first).
std::vector<ScreenWindow> ListScreenWindows();

}  // namespace sirwand::platform
