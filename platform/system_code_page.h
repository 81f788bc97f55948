#pragma once

// The system's own conversion of 8-bit text to UTF-16 (as opposed to the
// engine's table for code page 1256). The handheld is an Arabic system: its
// ANSI code page, in which the object archive stores 8-bit strings, is 1256.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace sirwand::platform {

inline constexpr uint32_t kAnsiCodePage = 1256;
inline constexpr uint32_t kUtf8CodePage = 65001;

// nullopt when the code page is unknown or the bytes do not convert.
std::optional<std::u16string> SystemCodePageToUtf16(uint32_t codePage, std::string_view bytes);

}  // namespace sirwand::platform
