#pragma once

// The device's touch panel as the driver host offers it to the tools that
// play the pen (`sirwand-screen tap|pen`, `sirwand-device window`): while the
// driver host runs, its hidden window "TouchPanelWnd" takes raw samples, one
// sent message each (so they arrive in order, and each has reached the
// touch driver when the send returns), and hands them to the touch driver.
//
//   WM_TOUCH_PANEL_SAMPLE  wParam: x in the low 32 bits, y in the high 32
//                          bits (quarter pixels, two's complement);
//                          lParam: the flags. Answers 1.

#include "platform/pen_input.h"
#include "platform/window_types.h"

namespace sirwand::device {

inline constexpr char16_t kTouchPanelWindow[] = u"TouchPanelWnd";
inline constexpr platform::UINT WM_TOUCH_PANEL_SAMPLE = platform::WM_USER + 0x5401;

platform::WPARAM PackTouchPosition(const platform::TouchSample& sample);
platform::TouchSample UnpackTouchSample(platform::WPARAM wparam, platform::LPARAM lparam);

// Gives a raw sample to the touch panel: to the driver host's touch driver
// when the driver host runs, else straight to the system's pen path.
void FeedTouchPanel(const platform::TouchSample& sample);

}  // namespace sirwand::device
