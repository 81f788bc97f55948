#pragma once

// Painting windows. A part of a window that needs drawing again is marked
// (InvalidateRect, or the screen itself when a window above it moves away);
// the window's own thread paints it when WM_PAINT reaches its message loop,
// or at once inside UpdateWindow, whichever program asks.

#include "platform/screen_types.h"

namespace sirwand::platform {

// Width of the close box that a title bar of a WS_SYSMENU window shows at
// its right end. DefWindowProc answers a pen-down on it with WM_CLOSE, and
// WM_CLOSE by destroying the window.
inline constexpr int32_t kCaptionCloseWidth = 26;

// Marks part of a window's client area (all of it for nullptr) for painting
// and queues WM_PAINT to its thread. Window 0 marks every window.
bool InvalidateRect(HWND window, const RECT* rect, bool erase);
// Takes the whole marked part off again.
bool ValidateRect(HWND window, const RECT* rect);
// The marked part's bounds; false when nothing is marked.
bool GetUpdateRect(HWND window, RECT* rect, bool erase);
// Paints the window now when part of it is marked: WM_PAINT runs in the
// window's thread before this returns. A window whose program died is
// skipped.
bool UpdateWindow(HWND window);

// Starts painting in answer to WM_PAINT: draws the window's frame, takes
// the marked part off, erases it (WM_ERASEBKGND) when asked to, and returns
// a device context clipped to the marked part of what is visible.
HDC BeginPaint(HWND window, PAINTSTRUCT* paint);
bool EndPaint(HWND window, const PAINTSTRUCT* paint);

}  // namespace sirwand::platform
