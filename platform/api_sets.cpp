/*
 * Looks the set up in the device registry and lets a missing store, key or value count as present.
 */
#include "platform/api_sets.h"

#include <memory>

#include "platform/registry.h"

namespace sirwand::platform {

bool IsApiSetPresent(std::u16string_view name) {
  if (name != kBidiApiSet) return false;
  std::unique_ptr<RegistryStore> store;
  try {
    store = RegistryStore::OpenDevice();
  } catch (const std::exception&) {
    return true;  // no store yet: the device as it ships
  }
  RegKey key;
  if (store->OpenKey(RegRoot::LocalMachine, kApiSetsKey, &key) != RegResult::Success) return true;
  std::optional<uint32_t> value = key.QueryDword(name);
  // Only a stored 0 means absent.
  return !value || *value != 0;
}

}  // namespace sirwand::platform
