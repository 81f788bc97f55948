#pragma once

// The value types of the window system: handles, message parameters, the
// message record, window classes, and the numbers the programs use.

#include <cstdint>
#include <string>

namespace sirwand::platform {

// A window handle: 32 bits, because handles travel in registry values and in
// message parameters between processes. 0 is no window. A handle goes stale
// when its window is destroyed; every call checks it.
using HWND = uint32_t;
using UINT = uint32_t;
using WPARAM = uint64_t;
using LPARAM = int64_t;
using LRESULT = int64_t;
using ATOM = uint16_t;
// The module that registers a class; opaque to the window system.
using HINSTANCE = const void*;

using WNDPROC = LRESULT (*)(HWND, UINT, WPARAM, LPARAM);

// A brush of the drawing layer (platform/drawing_objects.h).
class GdiObject;

struct MSG {
  HWND hwnd = 0;
  UINT message = 0;
  WPARAM wParam = 0;
  LPARAM lParam = 0;
  uint32_t time = 0;  // tick count when the message was queued or made
};

struct WNDCLASS {
  UINT style = 0;
  WNDPROC lpfnWndProc = nullptr;
  HINSTANCE hInstance = nullptr;
  std::u16string lpszClassName;
  // What DefWindowProc erases the window's background with (nullptr: left
  // as it is).
  GdiObject* hbrBackground = nullptr;
};

// Messages.
inline constexpr UINT WM_NULL = 0x0000;
inline constexpr UINT WM_CREATE = 0x0001;
inline constexpr UINT WM_DESTROY = 0x0002;
inline constexpr UINT WM_CLOSE = 0x0010;
inline constexpr UINT WM_QUIT = 0x0012;
inline constexpr UINT WM_TIMER = 0x0113;
inline constexpr UINT WM_USER = 0x0400;

// Window styles (kept for the screen layers that place and draw windows).
inline constexpr uint32_t WS_OVERLAPPED = 0x00000000;
inline constexpr uint32_t WS_POPUP = 0x80000000;
inline constexpr uint32_t WS_CHILD = 0x40000000;
inline constexpr uint32_t WS_VISIBLE = 0x10000000;
inline constexpr uint32_t WS_CAPTION = 0x00C00000;
// With WS_CAPTION: a close box at the title bar's right end (platform/paint.h).
inline constexpr uint32_t WS_SYSMENU = 0x00080000;
inline constexpr uint32_t WS_EX_TOPMOST = 0x00000008;
// With WS_CAPTION: the title reads right to left and stands at the bar's
// right end.
inline constexpr uint32_t WS_EX_RTLREADING = 0x00002000;

// PeekMessage options.
inline constexpr UINT PM_NOREMOVE = 0x0000;
inline constexpr UINT PM_REMOVE = 0x0001;

// Per-window data slot of SetWindowLongPtr / GetWindowLongPtr.
inline constexpr int GWLP_USERDATA = -21;

// What GetLastError reports after a call of the window system failed.
inline constexpr uint32_t ERROR_SUCCESS = 0;
inline constexpr uint32_t ERROR_FILE_NOT_FOUND = 2;
inline constexpr uint32_t ERROR_ACCESS_DENIED = 5;
inline constexpr uint32_t ERROR_NOT_ENOUGH_MEMORY = 8;
inline constexpr uint32_t ERROR_INVALID_DATA = 13;
inline constexpr uint32_t ERROR_INVALID_PARAMETER = 87;
inline constexpr uint32_t ERROR_ALREADY_EXISTS = 183;
inline constexpr uint32_t ERROR_INVALID_WINDOW_HANDLE = 1400;
inline constexpr uint32_t ERROR_CLASS_ALREADY_EXISTS = 1410;
inline constexpr uint32_t ERROR_CLASS_DOES_NOT_EXIST = 1411;
inline constexpr uint32_t ERROR_CLASS_HAS_WINDOWS = 1412;
inline constexpr uint32_t ERROR_NOT_ENOUGH_QUOTA = 1816;

}  // namespace sirwand::platform
