#pragma once

// What the window calls tell the screen (internal to platform/): a window
// was made, a window goes away, and the default handling of the screen's
// messages.

#include "platform/screen_types.h"

namespace sirwand::platform {

// Places a new window on the screen; a visible one is painted.
// `id` is a child window's control id.
void ScreenAddWindow(HWND window, uint32_t style, uint32_t ex_style, int32_t x, int32_t y, int32_t width,
                     int32_t height, HWND parent, uint32_t id);
// A window's title changed: its frame (or a control, all of it) is painted
// again.
void ScreenTextChanged(HWND window);
// The child of `parent` with the control id, 0 when there is none.
HWND ScreenChildById(HWND parent, uint32_t id);
// The control id of a child window, 0 for others.
uint32_t ScreenControlId(HWND window);
// Takes a window (and so its children) off the screen; what it covered is
// painted again.
void ScreenRemoveWindow(HWND window);
// True when a queued WM_PAINT still finds something of the window to
// paint; a paint that was done meanwhile (or a window hidden since) drops
// it.
bool TakePaintDue(HWND window);
// DefWindowProc's handling of the screen's messages: WM_PAINT validates,
// WM_SYNCPAINT (what UpdateWindow sends) paints what is still marked,
// WM_ERASEBKGND fills with the class's background brush, WM_LBUTTONDOWN on a
// title bar's close box sends WM_CLOSE, WM_CLOSE destroys the window. False
// for other messages.
bool ScreenDefaultProc(HWND window, UINT message, WPARAM wparam, LPARAM lparam, LRESULT* result);

}  // namespace sirwand::platform
