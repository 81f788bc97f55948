#pragma once

// What the setup tests and their stand-ins share.

#include <string>

namespace sirwand::testing::setup {

inline const std::u16string kClassKey = u"CLSID\\{6E3A91D2-4C58-4F07-8B2E-D14C7A9F3B60}";
inline constexpr char16_t kTestKey[] = u"SOFTWARE\\SirwandTest";
inline constexpr char16_t kUnregisteredValue[] = u"Unregistered";

}  // namespace sirwand::testing::setup
