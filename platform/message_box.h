#pragma once

// The modal message box. While no display shows the device's screen (the
// tools and the server run headless), its text goes to standard error and it
// returns at once as if OK had been pressed: it must never block there, since
// the server shows one while it loads its models, before the input method's
// wait for it runs out. With a display it is a modal dialog on the screen,
// answered by a tap on one of its buttons.

#include <cstdint>
#include <string_view>

namespace sirwand::platform {

inline constexpr uint32_t kMbOk = 0x0;
inline constexpr uint32_t kMbOkCancel = 0x1;
inline constexpr uint32_t kMbYesNo = 0x4;
inline constexpr uint32_t kMbButtonMask = 0xF;
// An icon beside the text (drawn as none here; the buttons stay those above).
inline constexpr uint32_t kMbIconExclamation = 0x30;
inline constexpr int kIdOk = 1;
inline constexpr int kIdCancel = 2;
inline constexpr int kIdYes = 6;
inline constexpr int kIdNo = 7;

// Headless: writes "caption: text" (or the text alone when the caption is
// empty) as one UTF-8 line to standard error and returns kIdOk. With a
// display: returns the id of the button tapped.
int MessageBox(std::u16string_view text, std::u16string_view caption = u"", uint32_t type = kMbOk);

}  // namespace sirwand::platform
