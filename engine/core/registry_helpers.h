#pragma once

// Read one value of a key, or write one raw-bytes value, in the device
// registry, opening and closing the key around the call.

#include <cstdint>
#include <string_view>

#include "platform/registry.h"

namespace sirwand {

// Reads the value into data, at most *size bytes whatever was stored (its type
// is not checked); *size becomes the stored size. False for a missing key or
// value, or a value larger than the buffer.
bool RegReadValue(platform::RegRoot root, std::u16string_view subkey, std::u16string_view valueName, void* data,
                  uint32_t* size);

// Creates the key when missing and sets the value as raw bytes. Nothing is
// reported.
void RegWriteBinaryValue(platform::RegRoot root, std::u16string_view subkey, std::u16string_view valueName,
                         const void* data, uint32_t size);

}  // namespace sirwand
