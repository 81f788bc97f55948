#pragma once

// Which windows the input method trusts as its peers. Any program can make
// a window named "SipCtrlWnd" or "TchCtrlWnd", or write a number into the
// registry value "handle"; the user's ink and the right to type into the
// application in front go only to the device's own programs.

#include <string_view>

#include "platform/window_types.h"

namespace sirwand::inputmethod {

inline constexpr char16_t kServerProgram[] = u"\\Windows\\SirwRcgn.exe";
inline constexpr char16_t kServerProgramName[] = u"SirwRcgn.exe";
inline constexpr char16_t kDriverHostName[] = u"device.exe";

// True when the window is alive, of the class given, and owned by a running
// device program of that executable name (compared without regard to case).
bool IsWindowOfProgram(platform::HWND window, std::u16string_view class_name, std::u16string_view program);

// The touch-driver stub lives in the driver host, as this library does: its
// window is accepted when it belongs to this process or to a program named
// "device.exe", and is of class "TchCtrlWnd".
bool IsTrustedStubWindow(platform::HWND window);

}  // namespace sirwand::inputmethod
