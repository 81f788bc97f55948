#pragma once

// Windows on the device's screen: their rectangles, visibility, z-order,
// parents and owners, the windows under a point, and the foreground and
// focus windows. Every device program sees the same screen; a call works on
// the windows of any program of the device.

#include <vector>

#include "platform/screen_types.h"

namespace sirwand::platform {

// Places a window (a child: in its parent's client coordinates). WM_SIZE
// goes to it when its client size changes; with `repaint` the window and
// what it uncovered are painted again.
bool MoveWindow(HWND window, int32_t x, int32_t y, int32_t width, int32_t height, bool repaint);
// Places, sizes, orders (HWND_TOP, HWND_BOTTOM, HWND_TOPMOST, HWND_NOTOPMOST
// or below a given sibling), shows or hides a window as the SWP_ flags say.
bool SetWindowPos(HWND window, HWND insert_after, int32_t x, int32_t y, int32_t width, int32_t height, UINT flags);
// Shows or hides a window; returns whether it was visible before.
bool ShowWindow(HWND window, int command);
// The window and its ancestors are visible.
bool IsWindowVisible(HWND window);

bool GetWindowRect(HWND window, RECT* rect);  // screen coordinates
bool GetClientRect(HWND window, RECT* rect);  // (0, 0, width, height) of the client area
bool ClientToScreen(HWND window, POINT* point);
bool ScreenToClient(HWND window, POINT* point);

// The deepest visible window under a screen point (0: none).
HWND WindowFromPoint(POINT point);
// The visible child of `parent` under a point of its client area; the parent
// itself when no child is there; 0 when the point lies outside it.
HWND ChildWindowFromPoint(HWND parent, POINT point);

// The parent of a child window, the owner of any other window (0: none).
HWND GetParent(HWND window);
// The window's children, the top of their z-order first (the order a search
// of the children walks).
std::vector<HWND> GetChildWindows(HWND parent);
bool IsChild(HWND parent, HWND window);

// The foreground window is brought above the other top-level windows; it
// gets WM_ACTIVATE, the one before it WM_ACTIVATE with WA_INACTIVE.
bool SetForegroundWindow(HWND window);
HWND GetForegroundWindow();
// The focus window gets WM_SETFOCUS (wParam: the one before), the one
// before it WM_KILLFOCUS. Returns the previous focus window.
HWND SetFocus(HWND window);
HWND GetFocus();

}  // namespace sirwand::platform
