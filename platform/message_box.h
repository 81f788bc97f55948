#pragma once

// The modal message box. Until there is a screen to show it on, its text goes
// to standard error and it returns at once as if OK had been pressed: it must
// never block, since the server shows one while it loads its models, before
// the input method's wait for it runs out.

#include <cstdint>
#include <string_view>

namespace sirwand::platform {

inline constexpr uint32_t kMbOk = 0x0;
inline constexpr int kIdOk = 1;

// Writes "caption: text" (or the text alone when the caption is empty) as one
// UTF-8 line to standard error; returns kIdOk.
int MessageBox(std::u16string_view text, std::u16string_view caption = u"", uint32_t type = kMbOk);

}  // namespace sirwand::platform
