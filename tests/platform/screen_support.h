#pragma once

// What the screen tests share: a window class that paints itself in a
// colour, and reading the screen's pixels.

#include <string>

#include "platform/device_context.h"
#include "platform/drawing.h"
#include "platform/drawing_objects.h"
#include "platform/messages.h"
#include "platform/paint.h"
#include "platform/window.h"
#include "platform/window_geometry.h"
#include "tests/support/window_test_device.h"

namespace sirwand::testing {

// Windows of the class "Solid" paint their client area in the colour kept
// as their GWLP_USERDATA.
inline platform::LRESULT SolidProc(platform::HWND window, platform::UINT message, platform::WPARAM wparam,
                                   platform::LPARAM lparam) {
  using namespace platform;
  if (message != WM_PAINT) return DefWindowProc(window, message, wparam, lparam);
  PAINTSTRUCT paint;
  HDC dc = BeginPaint(window, &paint);
  HBRUSH brush = CreateSolidBrush(static_cast<COLORREF>(GetWindowLongPtr(window, GWLP_USERDATA)));
  RECT client;
  GetClientRect(window, &client);
  FillRect(dc, client, brush);
  DeleteObject(brush);
  EndPaint(window, &paint);
  return 0;
}

inline void RegisterSolidClass() {
  WindowTestDevice();
  platform::WNDCLASS window_class;
  window_class.lpfnWndProc = &SolidProc;
  window_class.lpszClassName = u"Solid";
  platform::RegisterClass(window_class);
}

// A window of the class "Solid" in its colour, painted at once when visible.
inline platform::HWND MakeSolid(platform::COLORREF colour, uint32_t style, platform::RECT place,
                                platform::HWND parent = 0, uint32_t ex_style = 0) {
  using namespace platform;
  const HWND window = CreateWindowEx(ex_style, u"Solid", u"solid", style, place.left, place.top,
                                     place.right - place.left, place.bottom - place.top, parent, 0, nullptr, 0);
  SetWindowLongPtr(window, GWLP_USERDATA, colour);
  InvalidateRect(window, nullptr, true);
  UpdateWindow(window);
  return window;
}

// Runs the calling thread's posted messages (WM_PAINT among them).
inline void Pump() {
  platform::MSG message;
  while (platform::PeekMessage(&message, 0, 0, 0, platform::PM_REMOVE)) platform::DispatchMessage(message);
}

inline platform::COLORREF ScreenPixel(int32_t x, int32_t y) {
  platform::HDC screen = platform::GetDC(0);
  const platform::COLORREF colour = platform::GetPixel(screen, x, y);
  platform::ReleaseDC(0, screen);
  return colour;
}

}  // namespace sirwand::testing
