#pragma once

// Optional API sets of the device's system. On the handheld a program asks
// whether a set is registered; here the device folder says so, so that both
// answers can be tried: HKLM `SOFTWARE\Sirwand\System`, a DWORD value named
// after the set (missing: present; 0: absent). Only "BIDI" (the Arabic
// support) is known; every other name is absent.

#include <string_view>

namespace sirwand::platform {

inline constexpr char16_t kApiSetsKey[] = u"SOFTWARE\\Sirwand\\System";
inline constexpr char16_t kBidiApiSet[] = u"BIDI";

bool IsApiSetPresent(std::u16string_view name);

}  // namespace sirwand::platform
