#pragma once

// UTF-8 and UTF-16 for names and text that cross into the host (paths, the
// registry database, terminals). Broken sequences become U+FFFD.

#include <string>
#include <string_view>

namespace sirwand::platform {

std::string Utf16ToUtf8(std::u16string_view text);
std::u16string Utf8ToUtf16(std::string_view text);

}  // namespace sirwand::platform
