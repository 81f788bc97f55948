#pragma once

// The setup library's own operations, used by its four exports.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/registry.h"

namespace sirwand::devicesetup {

// Moves the restart program into place when the target is missing or was
// made earlier than the source: false when the target is kept, the source
// is missing or the copy fails. The copy replaces the target in one step, so
// a failed copy leaves an existing target as it was.
bool CopyIfNewer(std::u16string_view source, std::u16string_view target);

// Moves "<folder><english>.lnk" onto "<folder><arabic>.lnk" (to_arabic) or
// back; the move's result.
bool RenameHelpShortcut(std::u16string_view folder, std::u16string_view english, std::u16string_view arabic,
                        bool to_arabic);

// Opens or creates the key and writes the bytes as REG_BINARY; nothing is
// reported.
void SetBinaryValue(platform::RegistryStore& store, platform::RegRoot root, std::u16string_view key,
                    std::u16string_view name, const uint8_t* data, uint32_t size);

// Reads a text value into a buffer of `units` UTF-16 units, telling the read
// `told_bytes` bytes (a value larger than that does not read). The text ends
// at its first zero or at the bytes the read returned, whichever comes first,
// never past them. nullopt when the read fails.
std::optional<std::u16string> ReadTextValue(const platform::RegKey& key, std::u16string_view name, size_t units,
                                            uint32_t told_bytes);

// Two texts equal without regard to ASCII letter case.
bool SameIgnoringCase(std::u16string_view a, std::u16string_view b);

struct UnloadResult {
  bool walked = false;        // the process list could be walked
  bool unregistered = false;  // the library's DllUnregisterServer ran
};

// Unregisters the library of that module name (its DllUnregisterServer) and
// asks the driver host "device.exe", when it runs, to free it as well.
UnloadResult UnregisterAndUnload(std::u16string_view module_name);

}  // namespace sirwand::devicesetup
