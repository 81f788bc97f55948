#pragma once

// Registering the device's input methods, as their installation does: a
// library's own DllRegisterServer writes its keys.

#include <string_view>

namespace sirwand::device {

// Loads the library, calls its DllRegisterServer and frees it again; false
// when it cannot be loaded, lacks the export or reports a failure.
bool RegisterServerLibrary(std::u16string_view device_path);

// What `sirwand-device start` does before it starts the device: the plain
// keyboard registered when it is not; the handwriting input method
// registered when its library is present and it is not; the handwriting
// input method remembered as the panel's current one when it is registered,
// and then, as its installation does, the touch-driver stub "Tavrel.dll"
// (when present) named as the touch driver in place of the plain one (a
// missing value or another driver is left alone).
// Returns whether the handwriting input method is registered.
bool PrepareInputMethods();

// The values a fresh device comes with that the device folder lacks (the
// touch driver's "DriverName", the "\Temp" folder), written for a device
// folder made before them.
void WriteMissingDeviceDefaults();

}  // namespace sirwand::device
