/*
 * Puts up a screen-sized popup window whose class brush gives the background, leaving its messages
 * to the default procedure.
 */
#include "device/desktop_window.h"

#include "platform/screen_buffer.h"
#include "platform/screen_types.h"
#include "platform/window.h"
#include "platform/window_geometry.h"

namespace sirwand::device {

using namespace platform;

DesktopWindow::~DesktopWindow() { Destroy(); }

bool DesktopWindow::Create() {
  const uint32_t colour = ScreenBuffer::kDesktopColour;  // 0x00RRGGBB
  // Splits the colour into its bytes: 0x00112233 becomes RGB(0x11, 0x22, 0x33).
  brush_ = CreateSolidBrush(RGB(static_cast<uint8_t>(colour >> 16), static_cast<uint8_t>(colour >> 8),
                                static_cast<uint8_t>(colour)));
  WNDCLASS desktop_class;
  desktop_class.lpfnWndProc = &DefWindowProc;
  desktop_class.lpszClassName = kDesktopWindowClass;
  desktop_class.hbrBackground = brush_;
  RegisterClass(desktop_class);
  window_ = CreateWindow(kDesktopWindowClass, u"", WS_POPUP, 0, 0, ScreenBuffer::kDeviceWidth,
                         ScreenBuffer::kDeviceHeight, 0, 0, nullptr, 0);
  if (window_ == 0) return false;
  ShowWindow(window_, SW_SHOWNOACTIVATE);
  return true;
}

void DesktopWindow::Destroy() {
  if (window_ != 0) {
    DestroyWindow(window_);
    // The class can go only once its window is destroyed.
    UnregisterClass(kDesktopWindowClass, nullptr);
    window_ = 0;
  }
  // Tested apart from the window, since a failed Create leaves a brush without one. It goes last
  // because the class refers to it.
  if (brush_ != nullptr) {
    DeleteObject(brush_);
    brush_ = nullptr;
  }
}

}  // namespace sirwand::device
