/*
 * Turns touch samples into posted mouse messages and keeps the pen's capture. The capture is one
 * window handle in the layout behind ScreenBuffer, read and changed here under its lock;
 * SubmitTouchSample asks GetCapture first, so a drag stays with its window after leaving it.
 * Messages about a lost capture go out once the lock is released.
 */
#include "platform/pen_input.h"

#include "platform/messages.h"
#include "platform/screen_buffer.h"
#include "platform/window_geometry.h"
#include "platform/window_placement.h"
#include "platform/window_system.h"

namespace sirwand::platform {
namespace {

// Client coordinates travel as two signed 16-bit halves.
LPARAM PointParam(POINT point) {
  // Values out of range saturate, and the step through uint16_t keeps a negative x from spreading
  // into y's half: (-1, 5) packs as 0x0005FFFF.
  auto half = [](int32_t v) { return static_cast<uint32_t>(static_cast<uint16_t>(static_cast<int16_t>(
                                  v < INT16_MIN ? INT16_MIN : (v > INT16_MAX ? INT16_MAX : v)))); };
  return static_cast<LPARAM>(half(point.x) | (half(point.y) << 16));
}

}  // namespace

HWND SubmitTouchSample(const TouchSample& sample) {
  if ((sample.flags & kTouchValid) == 0 || (sample.flags & kTouchCalibrated) == 0) return 0;
  const bool down = (sample.flags & kTouchDown) != 0;
  const bool was_down = (sample.flags & kTouchWasDown) != 0;
  UINT message = 0;
  if (down) {
    message = was_down ? WM_MOUSEMOVE : WM_LBUTTONDOWN;
  } else if (was_down) {
    message = WM_LBUTTONUP;
  } else {
    return 0;
  }
  // Quarter pixels, rounded down also left of and above the screen.
  const POINT on_screen{sample.x >> 2, sample.y >> 2};
  HWND target = GetCapture();
  if (target == 0) target = WindowFromPoint(on_screen);
  if (target == 0) return 0;
  POINT client = on_screen;
  if (!ScreenToClient(target, &client)) return 0;
  return PostMessage(target, message, down ? MK_LBUTTON : 0, PointParam(client)) ? target : 0;
}

HWND SetCapture(HWND window) {
  ScreenBuffer* screen = ScreenBuffer::Instance();
  if (screen == nullptr) return 0;
  HWND before = 0;
  {
    ScreenBuffer::Lock lock(*screen);
    auto& layout = lock.layout();
    // Checked before anything changes, so a failed call leaves the present holder in place.
    if (LivePlacement(layout, window) == nullptr) {
      SetLastError(ERROR_INVALID_WINDOW_HANDLE);
      return 0;
    }
    before = LivePlacement(layout, layout.capture) != nullptr ? layout.capture : 0;
    layout.capture = window;
  }
  // The old holder's handler may call GetCapture or SetCapture, which take the same lock. A window
  // that captures again is not told.
  if (before != 0 && before != window) SendMessage(before, WM_CAPTURECHANGED, 0, window);
  return before;
}

// Succeeds also when no window held the capture; then nobody is told.
bool ReleaseCapture() {
  ScreenBuffer* screen = ScreenBuffer::Instance();
  if (screen == nullptr) return false;
  HWND before = 0;
  {
    ScreenBuffer::Lock lock(*screen);
    auto& layout = lock.layout();
    before = LivePlacement(layout, layout.capture) != nullptr ? layout.capture : 0;
    layout.capture = 0;
  }
  if (before != 0) SendMessage(before, WM_CAPTURECHANGED, 0, 0);
  return true;
}

HWND GetCapture() {
  ScreenBuffer* screen = ScreenBuffer::Instance();
  if (screen == nullptr) return 0;
  ScreenBuffer::Lock lock(*screen);
  const HWND window = lock.layout().capture;
  return LivePlacement(lock.layout(), window) != nullptr ? window : 0;
}

}  // namespace sirwand::platform
