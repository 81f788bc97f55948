#pragma once

// Starting device programs. A device program is an executable file inside the
// device folder ("\Windows\SirwRcgn.exe"); it runs as a process of its own
// and finds the same device folder through SIRWAND_DEVICE, which it is given.

#include <cstdint>
#include <filesystem>
#include <string_view>

namespace sirwand::platform {

struct PROCESS_INFORMATION {
  int32_t dwProcessId = 0;
};

// Starts the program at devicePath with the command line as its one argument
// (none when empty), without waiting for it; the process is reaped when it
// ends. False, with the last error, when the path leaves the device folder
// (ERROR_INVALID_PARAMETER), names no executable file (ERROR_FILE_NOT_FOUND)
// or the process cannot be started.
bool CreateProcess(std::u16string_view devicePath, std::u16string_view commandLine,
                   PROCESS_INFORMATION* info = nullptr);

// The same on the device whose folder is `deviceRoot` (the desktop side
// starts programs on the device it is connected to, whatever its own
// SIRWAND_DEVICE says).
bool CreateProcessOnDevice(const std::filesystem::path& deviceRoot, std::u16string_view devicePath,
                           std::u16string_view commandLine, PROCESS_INFORMATION* info = nullptr);

}  // namespace sirwand::platform
