#pragma once

// The pen in the system: a touch sample, as the touch driver hands it on,
// becomes a mouse message of the window that holds the capture, else of the
// window under the point, in that window's client coordinates.

#include "platform/screen_types.h"

namespace sirwand::platform {

// A raw touch sample: a position in quarter pixels of the screen and what
// the touch panel says of it.
struct TouchSample {
  int32_t x = 0;
  int32_t y = 0;
  uint32_t flags = 0;
};

// The flags of a touch sample.
inline constexpr uint32_t kTouchValid = 0x1;
inline constexpr uint32_t kTouchDown = 0x2;
inline constexpr uint32_t kTouchCalibrated = 0x4;
inline constexpr uint32_t kTouchWasDown = 0x8;
// A pen that comes down, moves, and is lifted.
inline constexpr uint32_t kTouchPenDown = kTouchValid | kTouchDown | kTouchCalibrated;
inline constexpr uint32_t kTouchPenMove = kTouchPenDown | kTouchWasDown;
inline constexpr uint32_t kTouchPenUp = kTouchValid | kTouchCalibrated | kTouchWasDown;

// Posts the mouse message of a sample: WM_LBUTTONDOWN when the pen comes
// down, WM_MOUSEMOVE while it stays down, WM_LBUTTONUP when it is lifted.
// Returns the window it went to, 0 when none (no window there, an invalid
// or uncalibrated sample, a pen that stays up).
HWND SubmitTouchSample(const TouchSample& sample);

// The window that gets the pen's messages wherever the pen is, until
// released. Returns the window that held it before.
HWND SetCapture(HWND window);
bool ReleaseCapture();
HWND GetCapture();

}  // namespace sirwand::platform
