#pragma once

// Window classes and windows. A window belongs to the thread that made it;
// its handle is valid in every process of the device until it is destroyed,
// and every call checks a handle before it uses it.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/window_types.h"

namespace sirwand::platform {

// The calling thread's error code from the last window-system call that
// failed (ERROR_CLASS_ALREADY_EXISTS and the like).
uint32_t GetLastError();

// Registers a class of this process. 0 on failure, with the last error
// ERROR_CLASS_ALREADY_EXISTS when a class of that name (compared without
// regard to ASCII case) exists already.
ATOM RegisterClass(const WNDCLASS& window_class);
// Removes a class that no window of this process uses any more.
bool UnregisterClass(std::u16string_view class_name, HINSTANCE instance);

// Makes a window of a class of this process, owned by the calling thread.
// WM_CREATE is sent to it before this returns (its lParam is create_param);
// a result of -1 destroys it again and CreateWindow fails. Hidden windows are
// found by FindWindow like visible ones. Returns 0 on failure.
HWND CreateWindowEx(uint32_t ex_style, std::u16string_view class_name, std::u16string_view title, uint32_t style,
                    int32_t x, int32_t y, int32_t width, int32_t height, HWND parent, uint32_t menu,
                    HINSTANCE instance, LPARAM create_param);
HWND CreateWindow(std::u16string_view class_name, std::u16string_view title, uint32_t style, int32_t x,
                  int32_t y, int32_t width, int32_t height, HWND parent, uint32_t menu, HINSTANCE instance,
                  LPARAM create_param);

// Destroys a window of the calling thread: WM_DESTROY goes to it, then its
// child windows are destroyed, its timers are killed and its handle goes
// stale. False for a window of another thread or a stale handle.
bool DestroyWindow(HWND window);

// True while the handle names a window whose process still runs.
bool IsWindow(HWND window);

// The newest top-level window of any process of the device whose class
// (without regard to ASCII case) and title (exactly) match; std::nullopt
// matches any. 0 when there is none. Windows of processes that died are
// never found.
HWND FindWindow(std::optional<std::u16string_view> class_name, std::optional<std::u16string_view> title);

// The window's class name and title; empty for a stale handle.
std::u16string GetClassName(HWND window);
std::u16string GetWindowText(HWND window);
// Changes the title (the caption of a window with a title bar, the text of
// a control) and paints the window again.
bool SetWindowText(HWND window, std::u16string_view text);
// The owning thread's id, and the owning process's id in *process when given;
// 0 for a stale handle.
int32_t GetWindowThreadProcessId(HWND window, int32_t* process);

// The default handling of a message: WM_PAINT validates the window,
// WM_ERASEBKGND fills it with its class's background brush, a pen-down on
// the title bar's close box (platform/paint.h) sends WM_CLOSE, WM_CLOSE
// destroys the window; anything else does nothing, result 0.
LRESULT DefWindowProc(HWND window, UINT message, WPARAM wparam, LPARAM lparam);

// The per-window value GWLP_USERDATA of a window of this process (for a
// window procedure to find its object). Set returns the previous value.
LPARAM SetWindowLongPtr(HWND window, int index, LPARAM value);
LPARAM GetWindowLongPtr(HWND window, int index);

}  // namespace sirwand::platform
