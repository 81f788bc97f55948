/*
 * Wraps a store open, a key open, one value access and the close in a single call, so that callers
 * hold neither store nor key. A refused result code and a thrown std::exception end alike. The
 * read then gives false and the write returns quietly.
 */
#include "engine/core/registry_helpers.h"

#include <exception>

namespace sirwand {

using platform::RegistryStore;
using platform::RegKey;
using platform::RegResult;

bool RegReadValue(platform::RegRoot root, std::u16string_view subkey, std::u16string_view valueName, void* data,
                  uint32_t* size) {
  try {
    auto store = RegistryStore::OpenDevice();
    RegKey key;
    if (store->OpenKey(root, subkey, &key) != RegResult::Success) return false;
    // size is input and output at once, so a caller that reads again must first set it back to the
    // buffer's capacity.
    return key.QueryValue(valueName, nullptr, static_cast<uint8_t*>(data), size) == RegResult::Success;
  } catch (const std::exception&) {
    return false;  // no store is a missing value
  }
}

void RegWriteBinaryValue(platform::RegRoot root, std::u16string_view subkey, std::u16string_view valueName,
                         const void* data, uint32_t size) {
  try {
    auto store = RegistryStore::OpenDevice();
    RegKey key;
    if (store->CreateKey(root, subkey, &key) != RegResult::Success) return;
    key.SetValue(valueName, platform::RegType::Binary, static_cast<const uint8_t*>(data), size);
  } catch (const std::exception&) {
    // The write is fire-and-forget, as on the device.
  }
}

}  // namespace sirwand
