#pragma once

// The first-use guide: a small window shown at selection until the user
// ticks "do not show this screen again", pointing to the user guide. The
// pen reaches the writing panel only once it is closed.

#include "platform/window_types.h"

namespace sirwand::inputmethod {

inline constexpr char16_t kGuideClass[] = u"SirwandIMGuide";
inline constexpr char16_t kHelpViewer[] = u"\\Windows\\iexplore.exe";
inline constexpr char16_t kHelpPage[] = u"\\Program Files\\Vorelith\\Velmora\\Help\\Sirwand.htm";
inline constexpr int kGuideHelpButton = 3;
inline constexpr int kGuideCheckBox = 2;

// Whether selecting shows the guide: the user has not turned it off, none
// is open, the Arabic support is there, and the screen is not turned.
bool IsGuideWanted(bool guide_enabled, bool guide_open, bool bidi, bool rotated);

bool RegisterGuideClass(platform::HINSTANCE instance);
void UnregisterGuideClass(platform::HINSTANCE instance);
platform::HWND CreateGuide(platform::HINSTANCE instance);
platform::LRESULT GuideWndProc(platform::HWND window, platform::UINT message, platform::WPARAM wparam,
                               platform::LPARAM lparam);
void PaintGuide(platform::HWND window);

}  // namespace sirwand::inputmethod
