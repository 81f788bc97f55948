#pragma once

// Libraries in the device folder: loaded by device path (a bare name is
// looked up in "\Windows"; a name without an extension gets ".dll"), with
// module handles that are the same in every device program that loads the
// same library, as on the handheld.

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/window_types.h"

namespace sirwand::platform {

using HMODULE = HINSTANCE;

// What GetLastError reports when a library cannot be loaded or lacks a
// function.
inline constexpr uint32_t ERROR_MOD_NOT_FOUND = 126;
inline constexpr uint32_t ERROR_PROC_NOT_FOUND = 127;
inline constexpr uint32_t ERROR_BAD_EXE_FORMAT = 193;

// Loads a library (again: its count goes up). nullptr and the last error
// for a path that leaves the device folder (ERROR_ACCESS_DENIED), a missing
// file (ERROR_MOD_NOT_FOUND), a file that is no library of this machine
// (ERROR_BAD_EXE_FORMAT), or a full table of libraries.
HMODULE LoadLibrary(std::u16string_view device_path);
// An exported function; nullptr and ERROR_PROC_NOT_FOUND when missing.
void* GetProcAddress(HMODULE module, const char* name);
// Counts one load off; the library goes with its last one.
bool FreeLibrary(HMODULE module);
// True while some device program other than this one has the library of
// that device path loaded.
bool IsLibraryLoadedElsewhere(std::u16string_view device_path);

// The system library's handle: its functions (GetProcAddress by name) are
// the platform's own, and only these can be run inside another device
// program (platform/remote_call.h). "coredll" names it.
HMODULE GetModuleHandle(std::u16string_view name);

// Internal to platform/: true while any device program, this one included,
// has the library of that host file (its canonical path) loaded.
bool IsHostFileLoadedAsLibrary(const std::string& canonical_path);

}  // namespace sirwand::platform
