#pragma once

// The device's desktop: a window that fills the screen below every other
// one and paints the desktop's colour. Whatever draws straight on the screen
// (the input method's ink) is taken away again by repainting the windows
// under it, so no spot of the screen may be without a window.

#include "platform/drawing_objects.h"
#include "platform/window_types.h"

namespace sirwand::device {

inline constexpr char16_t kDesktopWindowClass[] = u"SirwandDesktop";

class DesktopWindow {
 public:
  DesktopWindow() = default;
  ~DesktopWindow();
  DesktopWindow(const DesktopWindow&) = delete;
  DesktopWindow& operator=(const DesktopWindow&) = delete;

  // Made first, so that every later window lies above it. False when the
  // window cannot be made.
  bool Create();
  void Destroy();

 private:
  platform::HWND window_ = 0;
  platform::HBRUSH brush_ = nullptr;
};

}  // namespace sirwand::device
